/*
 * Tests loans: the fixed-column key text, list rows, selection filters, saving through SparaLan,
 * and the dialogs that show, change, browse and return loans. Before each test, init builds an
 * installation with 14 loan days, two journals, two persons, and three arrived issues of journal
 * 1. SparaLan takes a mode, the journal, the key text of the loaded loan (IngetLan for a new one),
 * the row as loaded, the entered TLanUppgifter and a time. It returns a TLanSparat whose Utfall,
 * Falt and Nyckeltext the tests check, and Lan() reads the row back as pipe-joined fields. Dialog
 * tests run modal windows through DialogSkript callbacks, and cleanup removes the dialog runner
 * and the loans hook.
 */
#include "core/data/dbanrop.h"
#include "core/links/lankrader.h"
#include "core/formkit/formstil.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/overforpost.h"
#include "registers/tfmregts.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"
#include "workflow/lan.h"
#include "workflow/tfmallalan.h"
#include "workflow/tfmandralan.h"
#include "workflow/tfmperslan.h"
#include "workflow/tfmreglan.h"
#include "workflow/tfmvisalan.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// With AntDagLan 14, a loan made on this day falls due on 20240629.
const QString Idag = QStringLiteral("20240615");
const QString Anna = QStringLiteral("P1");

// Defaults to designation 1:3, a loan dated Idag, and due 20240629, the date NyttLan itself gives.
TLanUppgifter Uppgifter(const QString &lantagare, const QString &hanvisning = "1:3")
{
    TLanUppgifter u;
    u.Hanvisning = hanvisning;
    u.Lantagare = lantagare;
    u.LanDatum = Idag;
    u.ForfDatum = "20240629";
    return u;
}

QString PersonPost(const QString &id)
{
    TPost p;
    SokPost(tbPsReg, ixPrimar, id, p);
    // The borrower text as the person box holds it: the name cut to 26 characters, padded to 28,
    // then a backslash and the id. SparaLan reads the id after the backslash.
    return VansterJustera(p[fPsReg::Namn].left(26), 28, u' ') + u'\\' + id;
}

// The fields run TsId, PsId, designation, loan time, due date, demand date, demand count, waiting
// date, remark, returned and borrower name. So section 4 is the due date and section 9 the
// returned flag. An unknown key gives "".
QString Lan(const QString &nyckeltext)
{
    TPost r;
    if (!LasLan(nyckeltext, r)) return {};
    QStringList f;
    for (int k = fTsLan::TsId; k <= fTsLan::LantagarNamn; ++k) f << r[k];
    return f.join('|');
}

// Turns list rows into key texts, the form LasLan and the comparisons take.
QStringList Nycklar(const QStringList &rader)
{
    QStringList n;
    for (const QString &r : rader) n << LanNyckelAvRad(r);
    return n;
}

// The visible texts of a list, top to bottom.
QStringList Rader(const QListWidget *lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) r << lista->item(i)->text();
    return r;
}

}  // namespace

class TestLan : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nyckeltext_data();
    void nyckeltext();
    void listrader();
    void urval_data();
    void urval();
    void nummerAttLana();

    void nyttLan();
    void tvaLanSammaSekund();
    void langaVardenHittasIgen();
    void ogiltigt_data();
    void ogiltigt();
    void andringBehallerAnnansKrav();
    void krockSparasInte();
    void borttagetLanAndrasInte();
    void annanStationTarBortLanet();
    void aterlamnaBehallerRaden();

    void kod241OppnarInget();
    void dialogensOkKontrollerarAllt_data();
    void dialogensOkKontrollerarAllt();
    void datumfaltetLamnas();
    void felaktigtDatumSagsEnGang_data();
    void felaktigtDatumSagsEnGang();
    void lanvisningensDatumPaSvenska();
    void aterlamningslaget();
    void personbladdraren();
    void vagen();
    void lantagarnaISvenskOrdning();
    void lantagarensNamnSyns();
    void lanvisningenLasbar();

private:
    // Rebuilt in each init; cleanup drops it after the log.
    std::unique_ptr<TestInstallation> inst;
    // Holds every message box a test raises; the tests compare its texts.
    std::unique_ptr<MeddelandeLogg> logg;
};

void TestLan::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    // The loan period; it is written to disk so SparaLan and NyttLan read 14.
    ComGlo.AntDagLan = 14;
    QVERIFY(LasSkrivComGlo(lsSkriv));
    logg = std::make_unique<MeddelandeLogg>();
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Naturen"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Arkitektur"});
    LaggTill(Person{.PsId = "P1", .Namn = "Anna Andersson"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bo Berg"});
    // Issues 12:1 to 12:3 of journal 1 with status "1" and ExRetur "0". These are what
    // ListaLanbaraNummer lists; journal 2 has none.
    for (int nr = 1; nr <= 3; ++nr)
        LaggTill(Ankomst{.TsId = "1", .RadNr = QString::number(nr), .Ar = "2024", .Volym = "12",
                         .Nummer = QString::number(nr), .AnkDatum = "2024060" + QString::number(nr), .ExRetur = "0",
                         .Status = "1"});
}

void TestLan::cleanup()
{
    // SattTidskriftslan({}) removes the journal-loans hook that vagen installs, so no later test
    // reaches a dead window.
    SattDialogKorare({});
    SattTidskriftslan({});
    logg.reset();
    inst.reset();
}

void TestLan::nyckeltext_data()
{
    QTest::addColumn<QString>("ts");
    QTest::addColumn<QString>("ps");
    QTest::addColumn<QString>("han");
    QTest::addColumn<QString>("tid");
    QTest::newRow("person") << "12" << "P1" << "4:2" << "20240615101500";
    QTest::newRow("borrower outside the register") << "9999" << UtomstaendePsId << "2024:12" << "20240101000000";
    // Each value fills its column exactly: 10, 15, 15 and 14 characters.
    QTest::newRow("full columns") << "1234567890" << "ABCDEFGHIJKLMNO" << "123456789012345" << "20501231235959";
}

void TestLan::nyckeltext()
{
    QFETCH(QString, ts);
    QFETCH(QString, ps);
    QFETCH(QString, han);
    QFETCH(QString, tid);
    const QString text = SkrivLanNyckel({ts, ps, han, tid});
    // Columns: journal at 0 (10 wide), person at 10 (15), designation at 25 (15), time at 40 (14).
    // The trimmed values must survive the padding.
    QCOMPARE(text.size(), LanNyckelBredd);
    QCOMPARE(text.mid(0, 10).trimmed(), ts);
    QCOMPARE(text.mid(10, 15).trimmed(), ps);
    QCOMPARE(text.mid(25, 15).trimmed(), han);
    QCOMPARE(text.mid(40, 14), tid);
    const TLanNyckel n = LasLanNyckel(text);
    QCOMPARE(n.TsId + '|' + n.PsId + '|' + n.Hanvisning + '|' + n.LanTid, ts + '|' + ps + '|' + han + '|' + tid);
    QCOMPARE(LanSokNyckel(text), Nyckel(ts, ps, han, tid));
    // IngetLan is the "no loan" key and must never read as a real key.
    QVERIFY(ArIngetLan(IngetLan));
    QVERIFY(!ArIngetLan(text));
}

void TestLan::listrader()
{
    LaggTill(Utlan{.TsId = "1", .PsId = "P1", .Hanvisning = "12:1", .LanTid = "20240601100000",
                   .ForfDatum = "20240615", .KravDatum = "20240620", .AntalKrav = "1", .Aterlamnad = "0"});
    LaggTill(Utlan{.TsId = "1", .PsId = UtomstaendePsId, .Hanvisning = "12:2", .LanTid = "20240602100000",
                   .ForfDatum = "20240616", .VanteDatum = "20240610", .Anmarkning = "Ring först",
                   .Aterlamnad = "0", .LantagarNamn = "Gäst Gustavsson"});
    LaggTill(Utlan{.TsId = "1", .PsId = "P2", .Hanvisning = "12:3", .LanTid = "20240603100000",
                   .Aterlamnad = "1"});
    // The third loan is returned, so only two rows are listed.
    const QStringList rader = ListaTidskriftslan("1");
    // Key order: the borrower outside the register has the person id of zeros.
    QCOMPARE(rader.size(), 2);
    QCOMPARE(UtanNyckel(rader[0]), QString("12:2            Gäst Gustavsson              20240602 20240616 * *"));
    QCOMPARE(UtanNyckel(rader[1]), QString("12:1            Anna Andersson               20240601 20240615  * "));
    // The key text hidden in a row gives back the exact key the loan was stored under.
    QCOMPARE(LanNyckelAvRad(rader[1]), SkrivLanNyckel({"1", "P1", "12:1", "20240601100000"}));
    QCOMPARE(UtanNyckel(ListaPersonslan("P1").value(0)),
             QString("Naturen                      12:1            20240601 20240615  * "));
    QCOMPARE(UtanNyckel(ListaAllaLan(luAlla, Idag).value(0)),
             QString("Naturen                   12:2           Gäst Gustavsson         20240602 "));
    // P2's only loan is returned, so their list is empty.
    QVERIFY(ListaPersonslan("P2").isEmpty());
}

void TestLan::urval_data()
{
    QTest::addColumn<QString>("forf");
    QTest::addColumn<QString>("krav");
    QTest::addColumn<QString>("vante");
    // Digits are luAlla to luVantelista, 1 to 5: for example "13" means "all" and selection 3 list
    // the loan.
    QTest::addColumn<QString>("valda");  // selections 1-5 that list the loan, as digits
    // Not yet due: listed by 1 and 2. Overdue: 1 and 3. Demanded: 1 and 4, no longer 3. Waiting
    // date: 1, 2 and 5. No due date: only 1.
    QTest::newRow("due today is not yet due") << "20240615" << "" << "" << "12";
    QTest::newRow("due yesterday is overdue") << "20240614" << "" << "" << "13";
    QTest::newRow("no due date is in neither") << "" << "" << "" << "1";
    QTest::newRow("demanded leaves overdue") << "20240614" << "20240614" << "" << "14";
    QTest::newRow("waiting list") << "20240701" << "" << "20240610" << "125";
}

void TestLan::urval()
{
    QFETCH(QString, forf);
    QFETCH(QString, krav);
    QFETCH(QString, vante);
    QFETCH(QString, valda);
    LaggTill(Utlan{.TsId = "1", .PsId = "P1", .Hanvisning = "12:1", .LanTid = "20240601100000", .ForfDatum = forf,
                   .KravDatum = krav, .VanteDatum = vante, .Aterlamnad = "0"});
    // The loan's own row from the open-loans list; value(0) gives "" if none is listed, and then
    // IUrval decides on an empty row.
    const QString rad = ListaLan("1", ixPrimar, LanUte).value(0);
    QString ut;
    for (int u = luAlla; u <= luVantelista; ++u)
        if (IUrval(rad, u, Idag)) ut += QString::number(u);
    QCOMPARE(ut, valda);
}

void TestLan::nummerAttLana()
{
    // Only journal 1 has arrived issues to lend.
    QCOMPARE(ListaLanbaraNummer("1"), QStringList({"12:1", "12:2", "12:3"}));
    QVERIFY(ListaLanbaraNummer("2").isEmpty());
}

void TestLan::nyttLan()
{
    const TLanUppgifter ny = NyttLan(Idag);
    QCOMPARE(ny.LanDatum, Idag);
    QCOMPARE(ny.ForfDatum, QString("20240629"));
    // A register person goes in as the box text; the id after the backslash is stored, and the
    // loan time is Idag plus "101500".
    const TLanSparat s = SparaLan(llNytt, "1", IngetLan, {}, Uppgifter(PersonPost(Anna)), "101500");
    QCOMPARE(s.Utfall, int(lsSparad));
    QCOMPARE(Lan(s.Nyckeltext), QString("1|P1|1:3|20240615101500|20240629|||||0|"));
    // A typed name with no backslash is stored under UtomstaendePsId, with the name in the last
    // field.
    const TLanSparat g = SparaLan(llNytt, "1", IngetLan, {}, Uppgifter("Gäst Gustavsson"), "101600");
    QCOMPARE(Lan(g.Nyckeltext), QString("1|%1|1:3|20240615101600|20240629|||||0|Gäst Gustavsson").arg(UtomstaendePsId));
}

// The time part makes the key: a second loan in the same second takes the next one.
void TestLan::tvaLanSammaSekund()
{
    const TLanSparat a = SparaLan(llNytt, "1", IngetLan, {}, Uppgifter(PersonPost(Anna)), "235959");
    const TLanSparat b = SparaLan(llNytt, "1", IngetLan, {}, Uppgifter(PersonPost(Anna)), "235959");
    QCOMPARE(a.Utfall, int(lsSparad));
    QCOMPARE(b.Utfall, int(lsSparad));
    QCOMPARE(LasLanNyckel(a.Nyckeltext).LanTid, QString("20240615235959"));
    // The same journal, person, designation and time would repeat the key, so the second loan gets
    // 000000 on the same date instead.
    QCOMPARE(LasLanNyckel(b.Nyckeltext).LanTid, QString("20240615000000"));
    // Both loans are kept and listed.
    QCOMPARE(ListaTidskriftslan("1").size(), 2);
}

// A designation or remark longer than its column is cut alike in the row and the key text.
void TestLan::langaVardenHittasIgen()
{
    // The designation is 18 characters, 3 more than its 15-wide column.
    TLanUppgifter u = Uppgifter(PersonPost(Anna), "123456789:12345678");
    u.Anmarkning = QString(70, u'x');
    const TLanSparat s = SparaLan(llNytt, "1", IngetLan, {}, u, "120000");
    QCOMPARE(s.Utfall, int(lsSparad));
    TPost rad;
    QVERIFY(LasLan(s.Nyckeltext, rad));
    // Cut to 15: "123456789:12345".
    QCOMPARE(rad[fTsLan::Hanvisning], QString("123456789:12345"));
    QCOMPARE(rad[fTsLan::Anmarkning].size(), LanAnmarkningBredd);
    const QStringList rader = ListaTidskriftslan("1");
    // The listed row's key matches the returned key text exactly, so the cut value finds the loan
    // again.
    QCOMPARE(Nycklar(rader), QStringList{s.Nyckeltext});
    QVERIFY(LasLan(LanNyckelAvRad(rader[0]), rad));
}

void TestLan::ogiltigt_data()
{
    QTest::addColumn<QString>("lantagare");
    QTest::addColumn<QString>("hanvisning");
    QTest::addColumn<QString>("lanDatum");
    QTest::addColumn<QString>("forfDatum");
    QTest::addColumn<int>("falt");
    // Each row breaks one field and expects KontrolleraLan to name it. An empty due date is
    // allowed, since rows with "" fail on another field.
    QTest::newRow("no borrower") << "  " << "1:1" << Idag << "" << int(lfLantagare);
    QTest::newRow("chr(1) in borrower") << QString("Ann") + QChar(1) + "a" << "1:1" << Idag << "" << int(lfLantagare);
    QTest::newRow("a person id that is no person") << "Okänd\\P9" << "1:1" << Idag << "" << int(lfLantagare);
    QTest::newRow("no designation") << "Gäst" << "" << Idag << "" << int(lfHanvisning);
    QTest::newRow("tab in designation") << "Gäst" << "1:\t1" << Idag << "" << int(lfHanvisning);
    QTest::newRow("no loan date") << "Gäst" << "1:1" << "" << "" << int(lfLanDatum);
    // Loan dates before 1985 are rejected; due dates after 2050 are rejected too, by the last row.
    QTest::newRow("loan date before 1985") << "Gäst" << "1:1" << "19841231" << "" << int(lfLanDatum);
    QTest::newRow("due date not a date") << "Gäst" << "1:1" << Idag << "2024061" << int(lfForfDatum);
    QTest::newRow("due date after 2050") << "Gäst" << "1:1" << Idag << "20500102" << int(lfForfDatum);
}

void TestLan::ogiltigt()
{
    QFETCH(QString, lantagare);
    QFETCH(QString, hanvisning);
    QFETCH(QString, lanDatum);
    QFETCH(QString, forfDatum);
    QFETCH(int, falt);
    TLanUppgifter u = Uppgifter(lantagare, hanvisning);
    u.LanDatum = lanDatum;
    u.ForfDatum = forfDatum;
    // The check alone must name the field.
    QCOMPARE(KontrolleraLan(u), falt);
    const TLanSparat s = SparaLan(llNytt, "1", IngetLan, {}, u, "120000");
    // SparaLan runs the same check, names the same field, and writes no row.
    QCOMPARE(s.Utfall, int(lsOgiltig));
    QCOMPARE(s.Falt, falt);
    QVERIFY(TabellRader(tbTsLan).isEmpty());
}

// A demand recorded elsewhere after the dialog loaded the loan stays.
void TestLan::andringBehallerAnnansKrav()
{
    const TLanSparat s = SparaLan(llNytt, "1", IngetLan, {}, Uppgifter(PersonPost(Anna)), "120000");
    TPost laddad;
    QVERIFY(LasLan(s.Nyckeltext, laddad));
    TPost annan = laddad;
    // A second writer records a demand after the dialog loaded the row.
    annan[fTsLan::KravDatum] = "20240630";
    annan[fTsLan::AntalKrav] = "1";
    QVERIFY(SkrivOmPost(tbTsLan, ixPrimar, LanSokNyckel(s.Nyckeltext), annan));
    TLanUppgifter u = LanUppgifter(laddad);
    u.Anmarkning = "Väntar på Bo";
    // The dialog changes only the remark; the saved row keeps the other writer's demand and adds
    // the remark.
    const TLanSparat a = SparaLan(llAndra, "1", s.Nyckeltext, laddad, u, {});
    QCOMPARE(a.Utfall, int(lsSparad));
    QCOMPARE(Lan(s.Nyckeltext), QString("1|P1|1:3|20240615120000|20240629|20240630|1||Väntar på Bo|0|"));
}

void TestLan::krockSparasInte()
{
    const TLanSparat s = SparaLan(llNytt, "1", IngetLan, {}, Uppgifter(PersonPost(Anna)), "120000");
    TPost laddad;
    QVERIFY(LasLan(s.Nyckeltext, laddad));
    TPost annan = laddad;
    // A second writer changes the due date after the dialog loaded the row.
    annan[fTsLan::ForfDatum] = "20240701";
    QVERIFY(SkrivOmPost(tbTsLan, ixPrimar, LanSokNyckel(s.Nyckeltext), annan));
    TLanUppgifter u = LanUppgifter(laddad);
    u.ForfDatum = "20240705";
    // The dialog also changes the due date, so the save reports a clash and keeps the other
    // writer's value.
    QCOMPARE(SparaLan(llAndra, "1", s.Nyckeltext, laddad, u, {}).Utfall, int(lsKrock));
    QCOMPARE(Lan(s.Nyckeltext).section('|', 4, 4), QString("20240701"));
}

void TestLan::borttagetLanAndrasInte()
{
    const QString nyckel = SkrivLanNyckel({"1", "P1", "1:3", "20240615120000"});
    // Changing a loan that was never stored reports it gone and creates nothing.
    const TLanSparat s = SparaLan(llAndra, "1", nyckel, {}, Uppgifter(PersonPost(Anna)), {});
    QCOMPARE(s.Utfall, int(lsBorta));
    QVERIFY(TabellRader(tbTsLan).isEmpty());
}

// Another workstation deletes the loan while this one shows it: the save writes nothing.
void TestLan::annanStationTarBortLanet()
{
    // Sets workstation 1 for the save; the helper process below acts as another station.
    inst->sattArbetsstation(1);
    const TLanSparat s = SparaLan(llNytt, "1", IngetLan, {}, Uppgifter(PersonPost(Anna)), "120000");
    TPost laddad;
    QVERIFY(LasLan(s.Nyckeltext, laddad));
    QProcess annan;
    // The helper deletes the loan by its search key from tbTsLan in the global catalogue.
    annan.start(REGISTERHJALP, {HamtaKatalog(kgGlobala), "2", QString::number(tbTsLan), "tabort",
                                LanSokNyckel(s.Nyckeltext)});
    QVERIFY(annan.waitForStarted());
    QVERIFY(annan.waitForReadyRead(10000));
    // The helper prints this line first and waits for a newline before going on.
    QCOMPARE(annan.readLine().trimmed(), QByteArray("LAST"));
    annan.write("\n");
    QVERIFY(VantaPaAvslut(annan, 10000));
    // After the newline, the helper reports "KLAR 1".
    QVERIFY(annan.readAll().contains("KLAR 1"));
    TLanUppgifter u = LanUppgifter(laddad);
    u.Anmarkning = "Sent";
    // The return finds the row gone, reports lsBorta, and does not write the row back.
    QCOMPARE(SparaLan(llAterlamna, "1", s.Nyckeltext, laddad, u, {}).Utfall, int(lsBorta));
    QVERIFY(TabellRader(tbTsLan).isEmpty());
}

void TestLan::aterlamnaBehallerRaden()
{
    TLanUppgifter u = Uppgifter(PersonPost(Anna));
    u.Anmarkning = "Hörnet trasigt";
    const TLanSparat s = SparaLan(llNytt, "1", IngetLan, {}, u, "120000");
    TPost laddad;
    QVERIFY(LasLan(s.Nyckeltext, laddad));
    // Returning from the loaded row keeps every field, the remark included, and only sets the
    // returned flag to 1.
    QCOMPARE(SparaLan(llAterlamna, "1", s.Nyckeltext, laddad, LanUppgifter(laddad), {}).Utfall, int(lsSparad));
    QCOMPARE(Lan(s.Nyckeltext), QString("1|P1|1:3|20240615120000|20240629||||Hörnet trasigt|1|"));
    // A returned loan leaves all three lists, but its row stays in the table.
    QVERIFY(ListaTidskriftslan("1").isEmpty());
    QVERIFY(ListaPersonslan("P1").isEmpty());
    QVERIFY(ListaAllaLan(luAlla, Idag).isEmpty());
}

// The menu code without a journal shows a message and opens nothing, so no
// loan is stored under whatever record the buffer held.
void TestLan::kod241OppnarInget()
{
    int dialoger = 0;
    DialogSkript skript([&](QDialog &) {
        ++dialoger;
        return int(QDialog::Rejected);
    });
    TPost p;
    QVERIFY(SokPost(tbPsReg, ixPrimar, "P1", p));
    // The buffer holds a person record, not a journal.
    AktuellPost = p;
    // Both entry points must refuse: one message each, two in all, no dialog opened, no loan
    // stored.
    VisaLanUtanTidskrift();
    VisaTidskriftslan(nullptr, QString());
    QCOMPARE(dialoger, 0);
    QCOMPARE(logg->rutor.size(), 2);
    QVERIFY(TabellRader(tbTsLan).isEmpty());
}

void TestLan::dialogensOkKontrollerarAllt_data()
{
    QTest::addColumn<QString>("falt");
    QTest::addColumn<QString>("text");
    // Each row puts a bad value in one date field; the others keep the values FormActivate gives.
    QTest::newRow("due date") << "Edit4" << "20241340";
    QTest::newRow("waiting-list date") << "Edit5" << "1234";
    QTest::newRow("last demand date") << "Edit6" << "19000101";
    QTest::newRow("loan date") << "Edit3" << "";
}

// Saving by its shortcut never leaves the field: the save checks every field again.
void TestLan::dialogensOkKontrollerarAllt()
{
    QFETCH(QString, falt);
    QFETCH(QString, text);
    TfmAndraLan fm;
    fm.Idag = Idag;
    fm.Tid = "120000";
    fm.TsId = "1";
    SattTag(&fm, llNytt);
    fm.FormActivate();
    // A new loan starts on the last arrived issue, 12:3.
    QCOMPARE(fm.cbNr->currentText(), QString("12:3"));
    fm.cbPerson->setEditText("Gäst Gustavsson");
    Hitta<QLineEdit>(fm, falt)->setText(text);
    // The shortcut saves without a focus change, so only the save's own check can catch the bad
    // field.
    fm.acSpara->trigger();
    // The message comes exactly once and no row is written.
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(txFelaktigtVarde)});
    QVERIFY(TabellRader(tbTsLan).isEmpty());
    // The dialog stays in new-loan mode, so the clerk can correct the field and save again.
    QCOMPARE(HamtaTag(&fm), int(llNytt));
}

void TestLan::datumfaltetLamnas()
{
    TfmAndraLan fm;
    fm.show();
    SattTag(&fm, llNytt);
    fm.TsId = "1";
    fm.FormActivate();
    // Month 13. Edit1Exit stands for leaving the field, and reports it once.
    fm.Edit4->setText("20241301");
    fm.Edit1Exit(fm.Edit4);
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(txFelaktigtVarde)});
    logg->rutor.clear();
    // The date is now valid but the borrower is empty, so OK must still refuse with one message
    // and write nothing.
    fm.cbPerson->setEditText("");
    fm.Edit4->setText("20240701");
    fm.bnOkClick();
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(txFelaktigtVarde)});
    QVERIFY(TabellRader(tbTsLan).isEmpty());
}

void TestLan::felaktigtDatumSagsEnGang_data()
{
    QTest::addColumn<QString>("till");
    QTest::newRow("clicking the save button") << "bnOk";
    QTest::newRow("leaving for the next date") << "Edit5";
}

// An invalid date is told once, whether the clerk leaves it for another field or saves.
void TestLan::felaktigtDatumSagsEnGang()
{
    QFETCH(QString, till);
    TfmAndraLan fm;
    fm.Idag = Idag;
    fm.Tid = "120000";
    fm.TsId = "1";
    SattTag(&fm, llNytt);
    fm.show();
    // The window must be active, or focus changes would not reach the fields.
    QVERIFY(QTest::qWaitForWindowActive(&fm));
    fm.cbPerson->setEditText("Gäst Gustavsson");
    fm.Edit4->setFocus();
    fm.Edit4->setText("20241340");
    QWidget *mal = Hitta<QWidget>(fm, till);
    // A real mouse click moves focus off the date as a clerk's click does; for a field, focus is
    // moved directly.
    if (auto *knapp = qobject_cast<QPushButton *>(mal))
        QTest::mouseClick(knapp, Qt::LeftButton);
    else
        mal->setFocus();
    // Leaving the field and the save check together must raise a single message.
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(txFelaktigtVarde)});
    // Focus goes back to the bad date.
    QCOMPARE(QApplication::focusWidget(), fm.Edit4);
    QVERIFY(TabellRader(tbTsLan).isEmpty());
}

// The loan view shows its dates as every other window does, on any machine.
void TestLan::lanvisningensDatumPaSvenska()
{
    TLanUppgifter u = Uppgifter(PersonPost(Anna));
    u.KravDatum = "20240701";
    const TLanSparat s = SparaLan(llNytt, "1", IngetLan, {}, u, "120000");
    const QLocale forra;
    // The default locale is switched to US English only while the view fills itself. It is
    // restored before the checks, so a failed check cannot leave it changed.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TfmVisaLan visa;
    visa.Nyckeltext = s.Nyckeltext;
    visa.FormActivate();
    QLocale::setDefault(forra);
    // The dates still read yyyy-MM-dd; the empty waiting date stays empty.
    QCOMPARE(visa.edLanDatum->text(), QString("2024-06-15"));
    QCOMPARE(visa.edForfDatum->text(), QString("2024-06-29"));
    QCOMPARE(visa.edVanteDatum->text(), QString());
    QCOMPARE(visa.edKravDatum->text(), QString("2024-07-01"));
}

void TestLan::aterlamningslaget()
{
    const TLanSparat s = SparaLan(llNytt, "1", IngetLan, {}, Uppgifter(PersonPost(Anna)), "120000");
    TfmAndraLan fm;
    fm.Nyckeltext = s.Nyckeltext;
    // The return mode; the title is built from the two texts checked below.
    SattTag(&fm, llAterlamna);
    fm.FormActivate();
    QCOMPARE(fm.windowTitle(), HamtaText(650) + ' ' + HamtaText(643));
    // Borrower and Edit7 are locked in return mode, while the loaded borrower and issue are shown.
    QVERIFY(!fm.cbPerson->isEnabled() && !fm.Edit7->isEnabled());
    QCOMPARE(fm.cbPerson->currentText(), PersonPost(Anna));
    QCOMPARE(fm.cbNr->currentText(), QString("1:3"));
    fm.bnOkClick();
    // After OK the tag is 0 and OverforPost carries the loan's key text back to the caller.
    QCOMPARE(HamtaTag(&fm), 0);
    QCOMPARE(OverforPost.Text, s.Nyckeltext);
    // The stored returned field is LanAterlamnat.
    QCOMPARE(Lan(s.Nyckeltext).section('|', 9, 9), LanAterlamnat);
}

void TestLan::personbladdraren()
{
    LaggTill(Utlan{.TsId = "1", .PsId = "P2", .Hanvisning = "12:1", .LanTid = "20240601100000",
                   .ForfDatum = "20240615", .Aterlamnad = "0"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "1", .ListNr = "1", .Position = "1"});
    // P2 has one circulation row and a DI entry of 2 on journal 2, so the three count boxes read
    // "102" together.
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "2", .Typ = "DI", .Antal = "2"});
    TfmPersLan fm;
    fm.FormActivate();
    // The browser opens on the first person, P1, who has no loan.
    QCOMPARE(fm.PsId(), QString("P1"));
    QCOMPARE(fm.liLan->count(), 0);
    // Typing a name moves to the matching person and their one loan.
    Skriv(fm.edSok, "Bo");
    QCOMPARE(fm.PsId(), QString("P2"));
    QCOMPARE(fm.edCirk->text() + fm.edDB->text() + fm.edDI->text(), QString("102"));
    QCOMPARE(fm.liLan->count(), 1);
    QCOMPARE(Hitta<QLineEdit>(fm, "Edit2")->text(), QString("Bo Berg"));
    // P2 is the last person: moving on gives one "not found" message and stays on P2.
    fm.Navigera(NavNasta);
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(txFinnsInte)});
    QCOMPARE(fm.PsId(), QString("P2"));
    // "*ers" with Return lists only Anna Andersson and moves to her; "Bo Berg" has no "ers".
    fm.edSok->setText("*ers");
    fm.edSokReturn();
    QCOMPARE(Rader(fm.liSok), QStringList{"Anna Andersson\\P1"});
    QCOMPARE(fm.PsId(), QString("P1"));
    // Searching by code: typing "P2" moves straight there.
    fm.rbSokKod->setChecked(true);
    fm.edSok->setText("P2");
    fm.edSokChange();
    QCOMPARE(fm.PsId(), QString("P2"));
    fm.Navigera(NavForegaende);
    QCOMPARE(fm.PsId(), QString("P1"));
    fm.Navigera(NavSista);
    QCOMPARE(fm.PsId(), QString("P2"));
    // The person stays across activations.
    fm.FormActivate();
    QCOMPARE(fm.PsId(), QString("P2"));
    // Row 0 is the heading in capitals and row 2 carries the padded id and name. From row 6 come
    // the loan lines without their keys.
    const QStringList rader = fm.Utskriftsrader();
    QCOMPARE(rader.value(0), HamtaText(644).toUpper());
    QCOMPARE(rader.value(2), QString("P2       Bo Berg"));
    QCOMPARE(rader.mid(6), QStringList{UtanNyckel(fm.liLan->item(0)->text())});
}

// From the journal register: the last issue to a register person, another
// issue to a borrower typed by name; both show in the three loan views; a
// returned loan leaves them all and keeps its row.
void TestLan::vagen()
{
    TfmAndraLan andra;
    andra.Idag = Idag;
    andra.Tid = "101500";
    TfmVisaLan visa;
    QStringList visade;
    int steg = 0;
    int iFonstret = -1;
    // One script answers every modal dialog by its kind. The loans window presses "new" twice, and
    // each press opens the change dialog, which this script fills.
    DialogSkript skript([&](QDialog &d) -> int {
        if (auto *r = qobject_cast<TfmRegLan *>(&d)) {
            r->FormActivate();
            r->bnNyClick();
            r->bnNyClick();
            iFonstret = r->liLan->count();
            return int(QDialog::Accepted);
        }
        if (&d == &andra) {
            andra.FormActivate();
            // First loan: Anna on the default issue 12:3. Second: the guest on issue 12:1. Both
            // share the time 101500 but differ in designation, so their keys differ.
            if (steg++ == 0) {
                andra.cbPerson->setCurrentIndex(andra.cbPerson->findText(PersonPost(Anna)));
            } else {
                andra.cbNr->setCurrentIndex(0);
                andra.cbPerson->setCurrentIndex(-1);
                andra.cbPerson->setEditText("Gäst Gustavsson");
            }
            andra.bnOkClick();
            return int(QDialog::Accepted);
        }
        if (&d == &visa) {
            visa.FormActivate();
            visade << visa.edLantagare->text() + '|' + visa.edTitel->text() + '|' + visa.edNr->text();
            return int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    });
    // Routes the journal window's loan action to VisaTidskriftslan, the same path the program's
    // own hook takes.
    SattTidskriftslan([](const QString &tsId) { VisaTidskriftslan(nullptr, tsId); });
    TfmRegTs ts;
    ts.show();
    ts.AktuellNyckel = "1";
    ts.LaesPost();
    ts.acLan->trigger();
    QVERIFY(logg->rutor.isEmpty());
    // The loans window saw both new loans before it closed.
    QCOMPARE(iFonstret, 2);
    const QStringList lan = TabellRader(tbTsLan);
    QCOMPARE(lan.size(), 2);
    QVERIFY(lan.contains("1|P1|12:3|20240615101500|20240629|||||0|"));
    QVERIFY(lan.contains(QString("1|%1|12:1|20240615101500|20240629|||||0|Gäst Gustavsson").arg(UtomstaendePsId)));

    TfmRegLan reg("1");
    reg.FormActivate();
    QCOMPARE(Rader(reg.liLan).size(), 2);
    TfmPersLan pers;
    pers.FormActivate();
    QVERIFY(pers.VisaPerson("P1"));
    QCOMPARE(pers.liLan->count(), 1);
    QVERIFY(pers.liLan->item(0)->text().startsWith("Naturen"));
    // The person's change button opens the view on Anna's loan, the first entry of `visade`.
    pers.bnAndraClick();
    TfmAllaLan alla;
    alla.Idag = Idag;
    alla.FormActivate();
    QCOMPARE(alla.liLan->count(), 2);
    alla.liLan->setCurrentRow(0);
    // The first row of all loans is the guest's, the second entry of `visade`.
    alla.bnMerClick();
    QCOMPARE(visade, QStringList({"Anna Andersson|Naturen|12:3", "Gäst Gustavsson|Naturen|12:1"}));
    QCOMPARE(alla.Utskriftsrader().mid(6), QStringList({UtanNyckel(alla.liLan->item(0)->text()),
                                                        UtanNyckel(alla.liLan->item(1)->text())}));

    // Return Anna's loan from the journal's loans window.
    QString rubrik;
    // This script handles the change dialog for the return; other dialogs are rejected.
    DialogSkript aterlamna([&](QDialog &d) {
        if (&d != &andra) return int(QDialog::Rejected);
        andra.FormActivate();
        rubrik = andra.windowTitle();
        andra.bnOkClick();
        return int(QDialog::Accepted);
    });
    for (int i = 0; i < reg.liLan->count(); ++i)
        if (reg.liLan->item(i)->text().contains("Anna")) reg.liLan->setCurrentRow(i);
    // Returning from the journal's loans window opens the dialog in return mode, with the title
    // from aterlamningslaget.
    reg.bnAndraClick(reg.acAterLamna);
    QCOMPARE(rubrik, HamtaText(650) + ' ' + HamtaText(643));
    // The returned loan leaves each view, while its row stays in the table with the flag 1.
    QCOMPARE(reg.liLan->count(), 1);
    QVERIFY(reg.liLan->item(0)->text().contains("Gäst"));
    pers.VisaPerson("P1");
    QCOMPARE(pers.liLan->count(), 0);
    alla.rbAllaLanClick();
    QCOMPARE(alla.liLan->count(), 1);
    QCOMPARE(TabellRader(tbTsLan).size(), 2);
    QVERIFY(TabellRader(tbTsLan).contains("1|P1|12:3|20240615101500|20240629|||||1|"));
}

QTEST_MAIN(TestLan)
// The borrower box lists names as a Swedish reader expects: Å, Ä, Ö after Z.
void TestLan::lantagarnaISvenskOrdning()
{
    LaggTill(Person{.PsId = "P3", .Namn = "Öst, Olle"});
    LaggTill(Person{.PsId = "P4", .Namn = "Ärlig, Ebba"});
    LaggTill(Person{.PsId = "P5", .Namn = "Åberg, Åsa"});
    LaggTill(Person{.PsId = "P6", .Namn = "Zorn, Zara"});
    TfmAndraLan fm;
    fm.Idag = Idag;
    fm.TsId = "1";
    SattTag(&fm, llNytt);
    fm.FormActivate();
    QStringList namn;
    // Only the name before the backslash counts, trimmed of its padding.
    for (int i = 0; i < fm.cbPerson->count(); ++i) namn << fm.cbPerson->itemText(i).section(u'\\', 0, 0).trimmed();
    // Z comes before Å, Ä and Ö, in that order, after the two names from init.
    QCOMPARE(namn, (QStringList{"Anna Andersson", "Bo Berg", "Zorn, Zara", "Åberg, Åsa", "Ärlig, Ebba", "Öst, Olle"}));
}

// A chosen borrower is seen by name: the box holds the whole line and shows its beginning.
void TestLan::lantagarensNamnSyns()
{
    TfmAndraLan fm;
    fm.Idag = Idag;
    fm.TsId = "1";
    SattTag(&fm, llNytt);
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    fm.FormActivate();
    // Entries hold the padded name plus the id, so the match is by beginning.
    fm.cbPerson->setCurrentIndex(fm.cbPerson->findText("Bo Berg", Qt::MatchStartsWith));
    QVERIFY(fm.cbPerson->currentText().startsWith("Bo Berg"));
    QLineEdit *falt = fm.cbPerson->lineEdit();
    // The cursor at 0 keeps the line's start, the name, in view.
    QCOMPARE(falt->cursorPosition(), 0);
    // The edit must be at least as wide as its full text.
    QVERIFY2(falt->width() >= falt->fontMetrics().horizontalAdvance(falt->text()),
             qPrintable(QString("%1 pixels for \"%2\"").arg(falt->width()).arg(falt->text())));
}

// The loan view is wide enough to read a title or a name whole.
void TestLan::lanvisningenLasbar()
{
    TfmVisaLan fm;
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    for (QLineEdit *falt : {fm.edTitel, fm.edLantagare, fm.edAnmarkning}) {
        // Each field must hold 40 'n' characters in its own font.
        const int behov = falt->fontMetrics().horizontalAdvance(QString(40, u'n'));
        QVERIFY2(falt->width() >= behov, qPrintable(QString("%1: %2 of %3 pixels").arg(falt->objectName()).arg(falt->width()).arg(behov)));
    }
}

#include "tst_lan.moc"

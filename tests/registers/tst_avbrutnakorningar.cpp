// Batch runs killed half-way: a second process runs preliminary claims,
// archiving, a backup or a restore and is killed with SIGKILL at moments
// spread over the run. After each kill every table file passes SQLite's
// integrity check, each run has left the old state or the new one (a
// restore: nothing changed, or each table old or new and a mark that says
// which; a backup: the one before it or the new one, whole), and the
// program starts.
#include "core/data/dbanrop.h"
#include "core/data/tabellmotor.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "registers/arkivering.h"
#include "registers/sakerhetskopia.h"
#include "tests/fixtures/programkorning.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/slump.h"
#include "tests/fixtures/testinstallation.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sqlite3.h>

namespace {

constexpr int Rundor = 6;

using Tillstand = QList<QStringList>;  // the rows of tables, in the order asked for

void IEnTransaktion(int tabell, const std::function<void()> &arbete)
{
    OppnaTabell(tabell);
    fmDBAnrop->tabell(tabell).iEnTransaktion(arbete);
}

Tillstand Las(const QList<int> &tabeller)
{
    Tillstand t;
    for (int nr : tabeller) t << TabellRader(nr);
    return t;
}

// Puts the tables back as `t` holds them, each in one transaction.
void Aterstall(const QList<int> &tabeller, const Tillstand &t)
{
    for (qsizetype i = 0; i < tabeller.size(); ++i) {
        const int nr = tabeller[i];
        IEnTransaktion(nr, [&] {
            TomTabell(nr);
            for (const QString &rad : t[i]) LaggTill(nr, rad.split('|'));
        });
    }
}

// SQLite's own check of every table file; a journal left by the kill is
// rolled back first, as any reader would.
void KollaIntegritet()
{
    for (int nr = 1; nr <= AntalTabeller; ++nr) {
        const QString fil = HamtaKatalog(kgGlobala) + QString::fromLatin1(HamtaTabellDef(nr)->fil);
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(fil.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(db, 10000);
        sqlite3_create_collation(db, "SVENSKA", SQLITE_UTF8, nullptr, JamforNamnUtf8);
        sqlite3_stmt *st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
        const int rc = sqlite3_step(st);
        const QString svar = rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)))
                                              : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        sqlite3_close(db);
        QVERIFY2(svar == "ok", qPrintable(fil + ": " + svar));
    }
}

// Runs the helper; with `ms` >= 0 kills it that long after it said START.
// True when the run ended by itself, whole; `tid` gets how long it ran after START.
bool Kor(const QStringList &argument, int ms = -1, qint64 *tid = nullptr)
{
    QProcess p;
    p.start(KORNINGSHJALP, argument);
    if (!p.waitForStarted(10000)) return false;
    QByteArray ut;
    QElapsedTimer klocka;
    klocka.start();
    while (!ut.contains("START") && klocka.elapsed() < 30000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(100);
        ut += p.readAllStandardOutput();
    }
    QElapsedTimer korning;
    korning.start();
    if (ms >= 0 && !p.waitForFinished(ms)) {
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(10000);
        return false;
    }
    p.waitForFinished(120000);
    if (tid) *tid = korning.elapsed();
    ut += p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && ut.contains("KLAR");
}

// Runs the helper and kills it as it says it takes up its `fil`-th file
// (from 1; 0 lets it run). True when the run ended by itself, whole;
// `filer` gets how many files it said it took up.
bool KorTillFil(const QStringList &argument, int fil, int *filer = nullptr)
{
    QProcess p;
    p.start(KORNINGSHJALP, argument);
    if (!p.waitForStarted(10000)) return false;
    QByteArray ut;
    int antal = 0;
    for (;;) {
        if (!p.canReadLine()) {
            if (p.state() != QProcess::Running) break;
            p.waitForReadyRead(1000);
            continue;
        }
        while (p.canReadLine()) {
            const QByteArray rad = p.readLine();
            ut += rad;
            if (!rad.startsWith("FIL ")) continue;
            if (++antal == fil) {
                ::kill(pid_t(p.processId()), SIGKILL);
                p.waitForFinished(10000);
                if (filer) *filer = antal;
                return false;
            }
        }
    }
    p.waitForFinished(120000);
    ut += p.readAllStandardOutput();
    if (filer) *filer = antal;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && ut.contains("KLAR");
}

// The file to kill at in round `runda` of a run that takes up `filer`
// files: each round in its own part of the run, at random within it.
int Filogonblick(QRandomGenerator &slump, int runda, int filer)
{
    const int del = std::max(1, filer / Rundor);
    return std::min(filer, 1 + del * runda + int(slump.bounded(del)));
}

// A moment in round `runda` of the run that took `tid` ms: each round in
// its own part of the run, at random within it.
int Ogonblick(int runda, qint64 tid)
{
    const double del = double(tid) / Rundor;
    return int(del * runda + Slump().bounded(std::max(1.0, del)));
}

// The program on the installation: true when it started and ran until it
// was asked to end; `meddelanden` gets the boxes it showed.
bool ProgrammetStartar(QStringList &meddelanden)
{
    const Programkorning k = KorProgrammet({});
    meddelanden = k.meddelanden;
    return k.startad && k.status == 0;
}

QString Siffror(int tal, int bredd)
{
    return QString::number(tal).rightJustified(bredd, u'0');
}

constexpr int AntalArkivTidskrifter = 300;

// Journals whose years 2020-2025 have six issues each; 2020-2022 are summed
// already, 2023-2024 not; a claim with two letter lines for issue 3 of every year.
void FyllArkiv()
{
    constexpr int Tidskrifter = AntalArkivTidskrifter;
    ComGlo.AntArgAnKom = 1;
    QVERIFY(LasSkrivComGlo(lsSkriv));
    IEnTransaktion(tbTsReg, [&] {
        for (int i = 1; i <= Tidskrifter; ++i)
            LaggTill(Tidskrift{.TsId = QString::number(i), .Titel = QString("Tidskrift %1").arg(i)});
    });
    IEnTransaktion(tbAnKom, [&] {
        for (int i = 1; i <= Tidskrifter; ++i)
            for (int ar = 2020, rad = 1; ar <= 2025; ++ar)
                for (int nr = 1; nr <= 6; ++nr, ++rad)
                    LaggTill(Ankomst{.TsId = QString::number(i), .RadNr = QString::number(rad),
                                     .Ar = QString::number(ar), .Volym = QString::number(ar - 1950),
                                     .Nummer = QString::number(nr), .AnkDatum = QString("%1%2").arg(ar).arg(Siffror(nr, 2)) + "01",
                                     .ExForvantade = "1", .ExAnkomna = nr == 3 ? "0" : "1", .Status = nr == 3 ? "2" : "0"});
    });
    IEnTransaktion(tbGaReg, [&] {
        for (int i = 1; i <= Tidskrifter; ++i)
            for (int ar = 2020; ar <= 2022; ++ar) LaggTill(Argang{.TsId = QString::number(i), .Ar = QString::number(ar)});
    });
    IEnTransaktion(tbRekl, [&] {
        for (int i = 1; i <= Tidskrifter; ++i)
            for (int ar = 2020; ar <= 2025; ++ar)
                LaggTill(Reklamation{.TsId = QString::number(i), .Hanvisning = QString::number(ar - 1950) + ":3",
                                     .LvId = "L1", .Status = "1", .ReklDatum = QString::number(ar) + "0401"});
    });
    IEnTransaktion(tbReklData, [&] {
        for (int i = 1; i <= Tidskrifter; ++i)
            for (int ar = 2020; ar <= 2025; ++ar)
                for (int rad = 1; rad <= 2; ++rad)
                    LaggTill(Reklamationsrad{.TsId = QString::number(i), .Hanvisning = QString::number(ar - 1950) + ":3",
                                             .RadNr = QString::number(rad), .RadText = "Saknas"});
    });
}

// Runs the helper until it says STEG, then kills it with SIGKILL. True when it said so.
bool KorTillSteg(const QStringList &argument)
{
    QProcess p;
    p.start(KORNINGSHJALP, argument);
    if (!p.waitForStarted(10000)) return false;
    QByteArray ut;
    QElapsedTimer klocka;
    klocka.start();
    while (!ut.contains("STEG") && klocka.elapsed() < 60000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(100);
        ut += p.readAllStandardOutput();
    }
    const bool sagt = ut.contains("STEG");
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(10000);
    return sagt;
}

}  // namespace

class TestAvbrutnaKorningar : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void preliminaraReklamationer();
    void arkivering();
    void arkiveringMarkeras_data();
    void arkiveringMarkeras();
    void aterlasning();
    void sakerhetskopiering();

private:
    std::unique_ptr<TestInstallation> inst;
};

void TestAvbrutnaKorningar::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
}

void TestAvbrutnaKorningar::cleanup()
{
    inst.reset();
}

// Yesterday's claim list is replaced whole or not at all.
void TestAvbrutnaKorningar::preliminaraReklamationer()
{
    constexpr int Tidskrifter = 1500;
    const QString Idag = "20240615";
    IEnTransaktion(tbLvReg, [] {
        LaggTill(Leverantor{.LvId = "L1", .Namn = "Alfa Förlag", .F5 = "2,3"});
        LaggTill(Leverantor{.LvId = "L2", .Namn = "Beta Press"});
    });
    IEnTransaktion(tbTsReg, [&] {
        for (int i = 1; i <= Tidskrifter; ++i)
            LaggTill(Tidskrift{.TsId = QString::number(i), .Titel = QString("Tidskrift %1").arg(i), .F3 = "1",
                               .F4 = "12", .F5 = "1"});
    });
    IEnTransaktion(tbTsLev, [&] {
        for (int i = 1; i <= Tidskrifter; ++i)
            LaggTill(TidskriftsLeverantor{.TsId = QString::number(i), .LvId = i % 2 ? "L1" : "L2"});
    });
    // Each journal: an issue that never came between two that did, and the next one overdue.
    IEnTransaktion(tbAnKom, [&] {
        for (int i = 1; i <= Tidskrifter; ++i)
            for (const auto &[rad, datum, ex] : {std::tuple{"1", "20240110", "1"}, {"2", "", "0"}, {"3", "20240310", "1"}})
                LaggTill(Ankomst{.TsId = QString::number(i), .RadNr = rad, .Ar = "2024", .Volym = "1", .Nummer = rad,
                                 .AnkDatum = datum, .VolPerAr = "1", .NrPerVol = "12", .ExForvantade = "1",
                                 .ExAnkomna = ex, .ExRetur = "0", .Status = "0"});
    });
    for (int i = 1; i <= 3; ++i)
        LaggTill(PrelReklamation{.LopNr = QString::number(i), .LvId = "L9", .TsId = "99", .Hanvisning = "igår",
                                 .Exemplar = "0/1", .MallNr = "1"});
    const QList<int> tabeller{tbPrelRekl};
    const Tillstand gammal = Las(tabeller);
    QTemporaryDir ut;
    const QStringList argument{"prelrekl", ut.filePath("prel.txt"), Idag};

    qint64 tid = 0;
    QVERIFY(Kor(argument, -1, &tid));
    const Tillstand ny = Las(tabeller);
    QCOMPARE(ny[0].size(), 2 * Tidskrifter);

    int halvvags = 0;
    for (int runda = 0; runda < Rundor; ++runda) {
        Aterstall(tabeller, gammal);
        const bool hel = Kor(argument, Ogonblick(runda, tid));
        KollaIntegritet();
        const Tillstand nu = Las(tabeller);
        QVERIFY2(nu == gammal || nu == ny,
                 qPrintable(QString("round %1: %2 rows, neither yesterday's list nor the new one")
                                .arg(runda).arg(nu[0].size())));
        if (hel) QCOMPARE(nu, ny);
        if (!hel) ++halvvags;
    }
    QVERIFY(halvvags > 0);
    QStringList meddelanden;
    QVERIFY(ProgrammetStartar(meddelanden));
    QCOMPARE(meddelanden, QStringList());
}

// Archiving deletes a claim no earlier than the arrival row it hangs on:
// whatever a kill leaves, every claim still has its arrival row, and the
// next run ends where an unbroken one ends.
void TestAvbrutnaKorningar::arkivering()
{
    FyllArkiv();
    const QList<int> tabeller{tbAnKom, tbRekl, tbReklData, tbGaReg};
    const Tillstand gammal = Las(tabeller);
    const QStringList argument{"arkivera", "2025", "20260601"};

    qint64 tid = 0;
    QVERIFY(Kor(argument, -1, &tid));
    const Tillstand ny = Las(tabeller);
    QCOMPARE(ny[0].size(), AntalArkivTidskrifter * 18);
    QCOMPARE(ny[1].size(), AntalArkivTidskrifter * 3);

    for (int runda = 0; runda < Rundor; ++runda) {
        Aterstall(tabeller, gammal);
        Kor(argument, Ogonblick(runda, tid));
        KollaIntegritet();
        QSet<QString> ankomster;
        TPost rad;
        for (bool slut = ForstaPost(tbAnKom, ixPrimar, rad); !slut; slut = NastaPost(tbAnKom, ixPrimar, rad))
            ankomster.insert(rad[fAnKom::TsId] + '|' + rad[fAnKom::Volym] + ':' + rad[fAnKom::Nummer]);
        for (int tabell : {int(tbRekl), int(tbReklData)})
            for (const QString &r : TabellRader(tabell)) {
                const QString issue = r.section('|', 0, 1);
                QVERIFY2(ankomster.contains(issue),
                         qPrintable(QString("round %1: the claim %2 has lost its arrival row").arg(runda).arg(r)));
            }
        QVERIFY(Kor(argument));
        QCOMPARE(Las(tabeller), ny);
    }
    QStringList meddelanden;
    QVERIFY(ProgrammetStartar(meddelanden));
    QCOMPARE(meddelanden, QStringList());
}

// An archiving that did not end leaves its mark, and the next start says
// so until a run ends: killed while it sums the journals (the helper says
// STEG at the journal the seed chose and waits there) or at a moment of the
// run the seed chose.
void TestAvbrutnaKorningar::arkiveringMarkeras_data()
{
    QTest::addColumn<bool>("underSammanfattningen");
    QTest::newRow("killed while summing") << true;
    QTest::newRow("killed at a moment of the run") << false;
}

void TestAvbrutnaKorningar::arkiveringMarkeras()
{
    QFETCH(bool, underSammanfattningen);
    FyllArkiv();
    const QList<int> tabeller{tbAnKom, tbRekl, tbReklData, tbGaReg};
    const Tillstand gammal = Las(tabeller);
    const QStringList argument{"arkivera", "2025", "20260601"};
    const QString marke = HamtaKatalog(kgGlobala) + ArkiveringsMarke;
    qint64 tid = 0;
    QVERIFY(Kor(argument, -1, &tid));
    QVERIFY(!QFile::exists(marke));
    QVERIFY(AvbrutenArkivering().isEmpty());
    const Tillstand ny = Las(tabeller);
    Aterstall(tabeller, gammal);

    QRandomGenerator &slump = Slump();
    if (underSammanfattningen) {
        const int stopp = slump.bounded(1, AntalArkivTidskrifter + 1);
        QVERIFY(KorTillSteg(argument + QStringList{QString::number(stopp)}));
        QVERIFY(QFile::exists(marke));
    } else {
        Kor(argument, int(slump.bounded(std::max<qint64>(1, tid))));
    }
    KollaIntegritet();
    const Tillstand efter = Las(tabeller);
    // A state between the old and the new one is never left unmarked.
    if (efter != gammal && efter != ny) QVERIFY2(QFile::exists(marke), "a half-done archiving left no mark");
    const QString text = AvbrutenArkivering();
    QCOMPARE(text.isEmpty(), !QFile::exists(marke));
    if (!text.isEmpty()) {
        QVERIFY2(text.startsWith("En arkivering av årgång 2025 (påbörjad "), qPrintable(text));
        QVERIFY2(text.endsWith("Kör arkiveringen igen med samma årgång och samma tidskrifter."), qPrintable(text));
        QStringList meddelanden;
        QVERIFY(ProgrammetStartar(meddelanden));
        QVERIFY2(meddelanden.size() == 1 && meddelanden[0].contains(text), qPrintable(meddelanden.join('\n')));
    }
    QVERIFY(Kor(argument));
    QCOMPARE(Las(tabeller), ny);
    QVERIFY(!QFile::exists(marke));
    QVERIFY(AvbrutenArkivering().isEmpty());
}

// The two states of the tables the restore and backup cases move between.
void FyllTabeller(const QString &titel, int tidskrifter, int ankomster)
{
    IEnTransaktion(tbTsReg, [&] {
        TomTabell(tbTsReg);
        for (int i = 1; i <= tidskrifter; ++i)
            LaggTill(Tidskrift{.TsId = QString::number(i), .Titel = titel + QString::number(i)});
    });
    for (int tabell : {int(tbPsReg), int(tbLvReg)})
        IEnTransaktion(tabell, [&] {
            TomTabell(tabell);
            for (int i = 1; i <= tidskrifter; ++i) LaggTill(tabell, {"P" + QString::number(i), titel});
        });
    IEnTransaktion(tbAnKom, [&] {
        TomTabell(tbAnKom);
        for (int i = 0; i < ankomster; ++i)
            LaggTill(Ankomst{.TsId = QString::number(i % tidskrifter + 1), .RadNr = QString::number(i / tidskrifter + 1),
                             .Ar = "2024", .BevText = titel});
    });
    IEnTransaktion(tbTsLan, [&] {
        TomTabell(tbTsLan);
        for (int i = 1; i <= tidskrifter; ++i) LaggTill(tbTsLan, {QString::number(i), "P1", titel.left(10)});
    });
}

QList<int> AllaTabeller()
{
    QList<int> tabeller;
    for (int nr = 1; nr <= AntalTabeller; ++nr) tabeller << nr;
    return tabeller;
}

// A restore changes nothing until every dump is fetched and tried; then each
// table goes in whole, and until its last file is back a mark says which
// tables it has restored; the program says so at start-up.
void TestAvbrutnaKorningar::aterlasning()
{
    constexpr int Tidskrifter = 2000, Ankomster = 40000;
    const QList<int> tabeller = AllaTabeller();
    FyllTabeller("Säkerhetskopian ", Tidskrifter, Ankomster);
    const Tillstand ny = Las(tabeller);
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera({}, QDateTime::currentDateTime()), Kopieringsutfall::Klar);
    }
    FyllTabeller("I dag ", Tidskrifter, Ankomster);
    const Tillstand gammal = Las(tabeller);
    const QStringList argument{"aterlas"};

    int filer = 0;
    QVERIFY(KorTillFil(argument, 0, &filer));
    QCOMPARE(Las(tabeller), ny);
    QVERIFY(AvbrutenAterlasning().isEmpty());

    QRandomGenerator &slump = Slump();
    int markta = 0, ororda = 0;
    for (int runda = 0; runda < Rundor; ++runda) {
        FyllTabeller("I dag ", Tidskrifter, Ankomster);
        QFile::remove(HamtaKatalog(kgGlobala) + AterlasningsMarke);
        const int fil = Filogonblick(slump, runda, filer);
        KorTillFil(argument, fil);
        KollaIntegritet();
        const Tillstand nu = Las(tabeller);
        const QString marke = AvbrutenAterlasning();
        const QString runt = QString("round %1, killed at file %2 of %3: ").arg(runda).arg(fil).arg(filer);
        if (marke.isEmpty()) {
            QVERIFY2(nu == gammal || nu == ny, qPrintable(runt + "a mix, unmarked"));
            if (nu == gammal) ++ororda;
        }
        bool naraMarket = true;  // the first table the mark does not name may be in already
        for (int nr = 1; nr <= AntalTabeller && !marke.isEmpty(); ++nr) {
            const QStringList &rader = nu[nr - 1];
            QVERIFY2(rader == gammal[nr - 1] || rader == ny[nr - 1], qPrintable(runt + Kortnamn(nr) + " is neither whole"));
            const QString aterlasta = marke.section("Inte återlästa:", 0, 0);
            const bool namnd = aterlasta.contains(' ' + Kortnamn(nr) + ',') || aterlasta.contains(' ' + Kortnamn(nr) + '.');
            if (namnd) {
                QVERIFY2(rader == ny[nr - 1], qPrintable(runt + Kortnamn(nr) + " said restored"));
            } else if (rader != gammal[nr - 1]) {
                QVERIFY2(naraMarket, qPrintable(runt + Kortnamn(nr) + " restored unsaid"));
            }
            if (!namnd) naraMarket = false;
        }
        QStringList meddelanden;
        QVERIFY(ProgrammetStartar(meddelanden));
        if (marke.isEmpty()) {
            QCOMPARE(meddelanden, QStringList());
        } else {
            ++markta;
            QCOMPARE(meddelanden.size(), 1);
            QVERIFY2(meddelanden[0].contains(marke), qPrintable(meddelanden[0]));
            QVERIFY(meddelanden[0].contains("Kör återläsningen igen."));
        }
    }
    QVERIFY(markta > 0);
    QVERIFY(ororda > 0);
}

// A backup killed anywhere leaves on the medium the backup that was there
// or the new one, whole: a restore from it gives back one state or the
// other, and the next backup ends whole.
void TestAvbrutnaKorningar::sakerhetskopiering()
{
    constexpr int Tidskrifter = 1000, Ankomster = 20000;
    const QList<int> tabeller = AllaTabeller();
    const QString medium = HamtaKatalog(kgBackup);
    const QDateTime forraStart(QDate(2026, 3, 1), QTime(8, 0, 0)), nyStart(QDate(2026, 3, 2), QTime(8, 0, 0));
    FyllTabeller("Förra ", Tidskrifter, Ankomster);
    const Tillstand forra = Las(tabeller);
    {
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera({}, forraStart), Kopieringsutfall::Klar);
    }
    // The backup there, as it lies, to be put back before each round.
    QTemporaryDir spara;
    for (const QString &f : QDir(medium).entryList(QDir::Files)) QVERIFY(QFile::copy(medium + f, spara.filePath(f)));
    FyllTabeller("Nya ", Tidskrifter, Ankomster);
    const Tillstand ny = Las(tabeller);
    const QStringList argument{"sakerhetskopiera", nyStart.toString("yyyyMMddHHmmss")};
    int filer = 0;
    QVERIFY(KorTillFil(argument, 0, &filer));

    QRandomGenerator &slump = Slump();
    int nya = 0, gamla = 0;
    for (int runda = 0; runda < Rundor; ++runda) {
        QDir(medium).removeRecursively();
        QDir().mkpath(medium);
        for (const QString &f : QDir(spara.path()).entryList(QDir::Files))
            QVERIFY(QFile::copy(spara.filePath(f), medium + f));
        FyllTabeller("Nya ", Tidskrifter, Ankomster);
        const int fil = Filogonblick(slump, runda, filer);
        KorTillFil(argument, fil);
        const QString runt = QString("round %1, killed at file %2 of %3: ").arg(runda).arg(fil).arg(filer);
        FyllTabeller("I dag ", Tidskrifter, Ankomster);
        {
            const MeddelandeLogg logg;
            const Kopieringsutfall utfall = Aterlas({});
            QVERIFY2(utfall == Kopieringsutfall::Klar, qPrintable(runt + logg.rutor.value(0).text));
        }
        const Tillstand nu = Las(tabeller);
        QVERIFY2(nu == forra || nu == ny, qPrintable(runt + "the restore gives neither backup"));
        (nu == ny ? nya : gamla) += 1;
        // The next backup puts a whole one left beside the old in place first, and ends whole.
        const MeddelandeLogg tyst;
        QCOMPARE(Sakerhetskopiera({}, QDateTime(QDate(2026, 3, 3), QTime(8, 0, runda))), Kopieringsutfall::Klar);
        QVERIFY(QDir(medium).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
    QVERIFY(gamla > 0);
}

QTEST_MAIN(TestAvbrutnaKorningar)
#include "tst_avbrutnakorningar.moc"

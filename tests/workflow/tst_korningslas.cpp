// The file locks a batch run takes do not grow with its records: on a shared
// folder of a file server each lock call is a round trip. The runs are
// counted at two sizes of the same installation, one five times the other.
#include "core/data/dbanrop.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/templates/brevmall.h"
#include "core/toolbox/funkts_u.h"
#include "registers/arkivering.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "workflow/prelrekl.h"
#include "workflow/reklbrev.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdarg>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>

namespace {

const QString Idag = QStringLiteral("20240615");

sqlite3_syscall_ptr SystemetsFcntl = nullptr;
qint64 Lasanrop = 0;

// SQLite's unix files lock through fcntl; every other use passes through uncounted.
int RaknandeFcntl(int fd, int op, ...)
{
    va_list ap;
    va_start(ap, op);
    void *arg = va_arg(ap, void *);
    va_end(ap);
    if (op == F_SETLK || op == F_SETLKW || op == F_GETLK) ++Lasanrop;
    return reinterpret_cast<int (*)(int, int, ...)>(SystemetsFcntl)(fd, op, arg);
}

void RaknaLasanrop(bool pa)
{
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    if (!SystemetsFcntl) SystemetsFcntl = vfs->xGetSystemCall(vfs, "fcntl");
    vfs->xSetSystemCall(vfs, "fcntl", pa ? reinterpret_cast<sqlite3_syscall_ptr>(RaknandeFcntl) : SystemetsFcntl);
}

void IEnTransaktion(int tabell, const std::function<void()> &arbete)
{
    OppnaTabell(tabell);
    fmDBAnrop->tabell(tabell).iEnTransaktion(arbete);
}

QString Id(int i)
{
    return QString("T%1").arg(i, 5, 10, QChar('0'));
}

// `antal` journals of one supplier, each with four years of twelve issues,
// issue 3 of each year short; old-volume rows for the first two years.
void Fyll(int antal)
{
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Alfa Förlag"});
    IEnTransaktion(tbTsReg, [&] {
        for (int i = 1; i <= antal; ++i)
            LaggTill(Tidskrift{.TsId = Id(i), .Titel = QString("Tidskrift %1").arg(i), .F3 = "1", .F4 = "12", .F5 = "1"});
    });
    IEnTransaktion(tbTsLev, [&] {
        for (int i = 1; i <= antal; ++i) LaggTill(TidskriftsLeverantor{.TsId = Id(i), .LvId = "L1"});
    });
    IEnTransaktion(tbAnKom, [&] {
        for (int i = 1; i <= antal; ++i)
            for (int ar = 2020, rad = 1; ar <= 2023; ++ar)
                for (int nr = 1; nr <= 12; ++nr, ++rad)
                    LaggTill(Ankomst{.TsId = Id(i), .RadNr = QString::number(rad), .Ar = QString::number(ar),
                                     .Volym = QString::number(ar), .Nummer = QString::number(nr),
                                     .AnkDatum = QString("%1%215").arg(ar).arg(nr, 2, 10, QChar('0')),
                                     .VolPerAr = "1", .NrPerVol = "12", .ExForvantade = "1",
                                     .ExAnkomna = nr == 3 ? "0" : "1", .Status = "0"});
    });
    IEnTransaktion(tbGaReg, [&] {
        for (int i = 1; i <= antal; ++i)
            for (int ar = 2020; ar <= 2021; ++ar) LaggTill(Argang{.TsId = Id(i), .Ar = QString::number(ar)});
    });
}

}  // namespace

class TestKorningslas : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lasanropVaxerInte_data();
    void lasanropVaxerInte();

private:
    // The lock calls of run `korning` on an installation of `antal` journals.
    qint64 Rakna(const QString &korning, int antal);
    std::unique_ptr<TestInstallation> inst;
    QTemporaryDir ut;
};

void TestKorningslas::init()
{
    SkrivarUrval = Skrivarurval::BaraPdf;
    TextFilNamn = ut.filePath("korning.txt");
}

void TestKorningslas::cleanup()
{
    RaknaLasanrop(false);
    TextFilNamn.clear();
    SkrivarUrval = Skrivarurval::Systemets;
    inst.reset();
}

qint64 TestKorningslas::Rakna(const QString &korning, int antal)
{
    // The old installation goes before the new one is made: it takes the globals with it.
    inst.reset();
    inst = std::make_unique<TestInstallation>();
    if (!inst->ok()) return -1;
    inst->sattArbetsstation(1);
    if (!LaddaKopplingar()) return -1;
    KopplingTs[3] = fTsReg::F5;
    ComGlo.Namn = "Stadsbiblioteket";
    ComGlo.AntArgAnKom = 1;
    if (!LasSkrivComGlo(lsSkriv)) return -1;
    QString beskrivning = "Mall 1";
    QStringList mall{"Reklamation", "<RK.Hanvisning>"};
    if (!LasSkrivBrevmall(lsSkriv, msRekl, 1, 70, beskrivning, mall)) return -1;
    Fyll(antal);
    MeddelandeLogg logg;
    const auto prelrekl = [] {
        SattSkrivarFont(TypArbetslista);
        TPrelReklUtskrift u;
        return u.Kor(UtTextfil, {}, {}, "1990 - 2100", Idag) > 0;
    };
    // The letters need the claim list; it is made before the count starts.
    if (korning == "reklbrev" && !prelrekl()) return -1;

    Lasanrop = 0;
    RaknaLasanrop(true);
    bool ok = false;
    if (korning == "prelrekl") {
        ok = prelrekl();
    } else if (korning == "reklbrev") {
        SattSkrivarFont(TypReklBrev);
        TReklBrevUtskrift u;
        u.Forbered();
        u.Registrera = true;
        u.Epost = false;
        ok = u.Kor(UtTextfil, rbAlla, Idag).Brev > 0;
    } else if (korning == "arkivera") {
        ok = Arkivera({}, {}, "2021", QDate(2024, 6, 15)) == antal;
    }
    RaknaLasanrop(false);
    if (!ok || !logg.rutor.isEmpty()) return -1;
    return Lasanrop;
}

void TestKorningslas::lasanropVaxerInte_data()
{
    QTest::addColumn<QString>("korning");
    QTest::newRow("preliminary claims") << "prelrekl";
    QTest::newRow("claim letters, recorded") << "reklbrev";
    QTest::newRow("archiving") << "arkivera";
}

void TestKorningslas::lasanropVaxerInte()
{
    QFETCH(QString, korning);
    const qint64 liten = Rakna(korning, 40);
    QVERIFY(liten > 0);
    const qint64 stor = Rakna(korning, 200);
    QVERIFY(stor > 0);
    QVERIFY2(stor <= liten, qPrintable(QString("%1 lock calls at 40 journals, %2 at 200").arg(liten).arg(stor)));
}

QTEST_MAIN(TestKorningslas)
#include "tst_korningslas.moc"

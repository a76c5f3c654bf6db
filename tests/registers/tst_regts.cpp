#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/print/funkprn.h"
#include "core/print/tfmprtscr.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "registers/tfmreglista.h"
#include "registers/tfmregts.h"
#include "tests/fixtures/testinstallation.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

namespace {

const QString Std = QStringLiteral("http://www.");
const QString EjTillganglig = QStringLiteral("Den här funktionen är inte tillgänglig ännu.");

// Journal fields 3-6 are slots 1-4 of the factory map (volumes per year,
// issues per volume, expected copies, circulating copies), 8 the price, 9 the
// renewal month.
void Tidskrift(const QString &id, const QString &titel, const QString &cirk = "2")
{
    LaggTill(1, {id, titel, "1", "12", "2", cirk, "", "100", "1"});
}

// Person fields 3 and 5 are person slots 1 (room) and 3 (unit).
void Person(const QString &id, const QString &namn, const QString &rum = {}, const QString &enhet = {})
{
    LaggTill(2, {id, namn, rum, "", enhet});
}

void Register()
{
    Person("P1", "Anna Andersson", "A12", "Kemi");
    Person("P2", "Bertil Berg", "B7", "Fysik");
    LaggTill(3, {"L1", "Leverantören AB"});
    LaggTill(3, {"L2", "Andra AB"});
    LaggTill(5, {"A1", "Astronomi"});
    LaggTill(5, {"A2", "Biologi"});
}

QStringList Sorterad(QStringList rader)
{
    rader.sort();
    return rader;
}

// The rows of a table that belong to journal `id` by field `falt`.
QStringList RaderFor(int tabell, int falt, const QString &id)
{
    QStringList ut;
    for (const QString &r : TabellRader(tabell))
        if (r.split('|').value(falt - 1) == id) ut << r;
    return ut;
}

QStringList Kolumn(const QTableWidget *g, int kolumn, int fran = 0)
{
    QStringList v;
    for (int r = fran; r < g->rowCount(); ++r) v << (g->item(r, kolumn) ? g->item(r, kolumn)->text() : QString());
    return v;
}

QList<QStringList> Rader(const TGrid *g)
{
    QList<QStringList> v;
    for (int r = 1; r < g->rader(); ++r) v << g->radCeller(r);
    return v;
}

QStringList Texter(const MeddelandeLogg &logg)
{
    QStringList t;
    for (const Meddelanderuta &r : logg.rutor) t << r.text;
    return t;
}

QString Streck(const QString &t)
{
    return t.leftJustified(100, '-');
}

void Markera(QTableWidget *g, int rad)
{
    g->setCurrentCell(rad, 0);
}

void DubbelKlicka(QTableWidget *g, int rad)
{
    const QPoint p = g->visualRect(g->model()->index(rad, 0)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
}

// Answers the pick list while it lives: each showing takes the next id of
// the script and chooses its row, or closes without a choice for "".
class Val {
public:
    explicit Val(QStringList ider) : m_ider(std::move(ider))
    {
        SattDialogKorare([this](QDialog &d) {
            auto *f = qobject_cast<TfmRegLista *>(&d);
            if (!f) return int(QDialog::Rejected);
            rubriker << f->windowTitle();
            forsta << f->sgLista->cell(0, 1);
            const QString id = m_ider.isEmpty() ? QString() : m_ider.takeFirst();
            for (int r = 1; !id.isEmpty() && r < f->sgLista->rader(); ++r) {
                if (f->sgLista->cell(0, r) != id) continue;
                f->sgLista->markera(GridRadRect(r, r, 0, f->sgLista->kolumner()));
                f->bnValjClick();
                return f->result();
            }
            f->bnStangClick();
            return f->result();
        });
    }
    ~Val() { SattDialogKorare({}); }
    QStringList rubriker;
    QStringList forsta;  // the first row's id as offered

private:
    QStringList m_ider;
};

// Tables that hold a journal id and the field that holds it.
struct IdFalt {
    int tabell, falt;
};
const QList<IdFalt> IdFalten = {{4, 1},  {6, 1},  {7, 1},  {8, 1},  {9, 1},  {10, 2}, {11, 2}, {12, 1}, {13, 1},
                                {14, 3}, {15, 1}, {16, 1}, {19, 1}, {20, 2}, {23, 2}, {24, 5}, {27, 13}};

bool ArTidskriftsrad(int tabell, const QStringList &f, int falt, const QString &id)
{
    return f.value(falt - 1) == id && (tabell != 20 || f.value(0) == "TS");
}

// The rows as they are expected after journal `fran` became `till`; an
// empty `till` is a deletion (orders keep their row with the id cleared).
QStringList Efter(int tabell, int falt, const QStringList &rader, const QString &fran, const QString &till)
{
    QStringList ut;
    for (const QString &r : rader) {
        QStringList f = r.split('|');
        if (ArTidskriftsrad(tabell, f, falt, fran)) {
            if (till.isEmpty() && tabell != 27) continue;
            f[falt - 1] = till;
        }
        ut << f.join('|');
    }
    return Sorterad(ut);
}

// Journal 5 with a row in every table that follows it, journal 50 beside it
// (its id begins with 5) and a person whose id is "5".
void FyllKaskad()
{
    Register();
    Tidskrift("5", "Femte");
    Tidskrift("50", "Femtionde");
    Person("5", "Fem Person");
    LaggTill(4, {"5", "2020"});
    LaggTill(4, {"5", "2021"});
    LaggTill(4, {"50", "2020"});
    LaggTill(6, {"5", "A1"});
    LaggTill(6, {"5", "A2"});
    LaggTill(6, {"50", "A1"});
    LaggTill(7, {"5", "L1"});
    LaggTill(7, {"50", "L2"});
    LaggTill(8, {"5", "1", "Första"});
    LaggTill(8, {"5", "2", "Andra"});
    LaggTill(8, {"50", "1", "Annan"});
    LaggTill(9, {"5", "1", "P1"});
    LaggTill(9, {"5", "2", "*2"});
    LaggTill(9, {"50", "1", "P2"});
    LaggTill(10, {"P1", "5", "1", "", "1"});
    LaggTill(10, {"P2", "50", "1", "", "1"});
    LaggTill(10, {"5", "50", "1", "", "2"});
    LaggTill(11, {"P2", "5", "DB", "2"});
    LaggTill(11, {"P1", "50", "DI", "1"});
    LaggTill(12, {"5", "1", "2024", "1", "1", "20240105", "1", "12", "2", "2", "0", "0", "", "", "20240110120000"});
    LaggTill(12, {"5", "2", "2024", "1", "2", "", "1", "12", "2", "0", "0", "2", "", "", ""});
    LaggTill(12, {"50", "1", "2024", "1", "1", "20240105", "1", "12", "2", "2", "0", "0", "", "", ""});
    LaggTill(13, {"5", "P1", "1:1", "20240106100000", "20240206", "", "0", "", "", "0", ""});
    LaggTill(13, {"50", "P1", "1:1", "20240106100000", "20240206", "", "0", "", "", "0", ""});
    LaggTill(14, {"1", "L1", "5", "1:2", "", "0/2", "1"});
    LaggTill(14, {"2", "L2", "50", "1:2", "", "0/2", "1"});
    LaggTill(15, {"5", "1:2", "L1", "1", "20240301", ""});
    LaggTill(15, {"50", "1:2", "L2", "1", "20240301", ""});
    LaggTill(16, {"5", "1:2", "1", "Krav rad"});
    LaggTill(16, {"5", "1:2", "2", "Krav rad 2"});
    LaggTill(16, {"50", "1:2", "1", "Krav rad"});
    LaggTill(19, {"5", "1", "P1"});
    LaggTill(19, {"5", "2", "P2"});
    LaggTill(19, {"50", "1", "P2"});
    LaggTill(20, {"TS", "5", "U", "1", "http://www.a.se"});
    LaggTill(20, {"TS", "5", "U", "3", "http://www.c.se"});
    LaggTill(20, {"TS", "50", "U", "1", "http://www.b.se"});
    LaggTill(20, {"PS", "5", "M", "1", "fem@exempel.se"});
    LaggTill(23, {"20240105", "5", "H"});
    LaggTill(23, {"20240105", "5", "IH"});
    LaggTill(23, {"20240105", "50", "H"});
    LaggTill(23, {"20240106", "5", "H"});
    LaggTill(24, {"20240110120000", "1/1", "20240110", "20240120", "5", "3", "0"});
    LaggTill(24, {"20240111120000", "1/1", "20240111", "20240121", "50", "1", "0"});
    LaggTill(25, {"20240110120000", "1", "Innehåll ett"});
    LaggTill(25, {"20240110120000", "2", "Innehåll två"});
    LaggTill(25, {"20240111120000", "1", "http://www.toc.se"});
    LaggTill(27, {"20240101100000", "Femte", "", "", "", "", "", "L1", "", "", "", "", "5"});
    LaggTill(27, {"20240102100000", "Femtionde", "", "", "", "", "", "L2", "", "", "", "", "50"});
}

}  // namespace

class TestRegTs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void utseende();
    void skapaTidskrift();
    void leverantorByts();
    void amneTvaGanger();
    void valUtanResultat_data();
    void valUtanResultat();
    void taBortLank_data();
    void taBortLank();
    void tomLeverantorsradValjer();
    void anmarkningar_data();
    void anmarkningar();
    void returvag_data();
    void returvag();
    void webbadresser_data();
    void webbadresser();
    void lankraderSkrivsOm();
    void bytId_data();
    void bytId();
    void bytIdKrock_data();
    void bytIdKrock();
    void bytIdUtanKrock();
    void taBort();
    void nyPostRensar();
    void rakningar();
    void personfliken();
    void ankomstfliken();
    void lanefliken();
    void ejTillganglig_data();
    void ejTillganglig();
    void cirkulationsredigering();
    void utlaning();
    void sokformular();
    void utskrift_data();
    void utskrift();

private:
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MeddelandeLogg> logg;
    std::unique_ptr<TfmRegTs> fm;

    TfmRegTs &Oppna(const QString &id = {});
};

void TestRegTs::initTestCase()
{
    SkrivarUrval = Skrivarurval::BaraPdf;
}

void TestRegTs::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    logg = std::make_unique<MeddelandeLogg>();
}

void TestRegTs::cleanup()
{
    fm.reset();
    SattDialogKorare({});
    SattCirkulationsredigering({});
    SattTidskriftslan({});
    Fonsterram.lista.clear();
    Sokvarden.fill(QString());
    Listordning.fill(1);
    KopplingTs = KopplingPs = KopplingLv = TKoppling{};
    logg.reset();
    inst.reset();
}

TfmRegTs &TestRegTs::Oppna(const QString &id)
{
    fm = std::make_unique<TfmRegTs>();
    fm->show();
    if (!id.isEmpty()) {
        fm->AktuellNyckel = id;
        fm->LaesPost();
    }
    return *fm;
}

void TestRegTs::utseende()
{
    TfmRegTs &f = Oppna();
    QCOMPARE(f.objectName(), QString("fmRegTs"));
    QCOMPARE(f.windowTitle(), HamtaText(27));
    QStringList flikar;
    for (int i = 0; i < f.PageControl1->count(); ++i) flikar << f.PageControl1->tabText(i);
    QCOMPARE(flikar, QStringList({"Webbadresser", "Ämnen/Retur", "Personer", "Ankomster", "Utlån"}));

    // The template places the supplier, remark and responsible lists with their captions and the counts.
    TSkarmmall mall;
    QVERIFY(LasSkrivSkarmmall(0, 1, 1, mall));
    const auto plats = [](const TMallfalt &e) {
        return QRect(int(std::lround(e.Left * Skalfaktor)), int(std::lround(e.Top * Skalfaktor)) + 40,
                     int(std::lround(e.Width * Skalfaktor)), int(std::lround(e.Height * Skalfaktor)));
    };
    QCOMPARE(f.sgLev->geometry(), plats(mall.Falt[27]));
    QCOMPARE(f.meAnm->geometry(), plats(mall.Falt[29]));
    QCOMPARE(f.sgAnsvar->geometry(), plats(mall.Falt[30]));
    QCOMPARE(f.Edit31->geometry(), plats(mall.Falt[31]));
    for (QWidget *w : std::initializer_list<QWidget *>{f.sgLev, f.meAnm, f.sgAnsvar, f.sbLev, f.sbAnsvar, f.Edit31,
                                                        f.Edit32, f.Edit33, f.Label27, f.Label33})
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(f.Label27->text(), mall.Etikett[27].Text);
    QCOMPARE(f.Label31->text(), mall.Etikett[31].Text);
    QCOMPARE(f.sbLev->x(), f.sgLev->geometry().right() + 1);
    QCOMPARE(f.sbAnsvar->y(), f.sgAnsvar->y());

    QCOMPARE(f.sgAmne->item(0, 0)->text(), HamtaText(680));
    QCOMPARE(f.sgRetur->item(0, 1)->text(), HamtaText(325));
    QCOMPARE(f.sgPsLista->radCeller(0), QStringList({"Id-nr", "Namn", "Enhet", "Placering", "Markering"}));
    QCOMPARE(f.sgAnkomnaLista->radCeller(0),
             QStringList({"År", "Årgång", "Nummer", "Datum", "Ex.", "Status", "Bevakningsdatum", "Bevakning"}));
    QCOMPARE(f.sgLanare->radCeller(0), QStringList({"Nummer", "Låntagare", "Lånedatum", "Åter senast", "Väntelista",
                                                    "Krav", "Anmärkning"}));
    QCOMPARE(f.lbURL[1]->text(), HamtaText(326));
    QCOMPARE(f.lbURL[5]->text(), HamtaText(528));

    QStringList meny;
    for (QAction *a : f.puSkrivUt->actions()) meny << a->objectName();
    QCOMPARE(meny, QStringList({"mePsLista", "meAnkomst", "meLanare", "meSkarmKopia", "meSokLista"}));
    QCOMPARE(f.acByggCirkLista->shortcut(), QKeySequence("Ctrl+Y"));
    QCOMPARE(f.acLan->shortcut(), QKeySequence("Ctrl+U"));
    QVERIFY(f.findChild<QToolButton *>("bnByggCirkLista"));
    QVERIFY(f.findChild<QToolButton *>("bnUtlaning"));
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegTs::skapaTidskrift()
{
    Register();
    TfmRegTs &f = Oppna();
    f.bnNyClick();
    QCOMPARE(f.Tag(), 1);
    const QStringList falt = {"5", "Femte", "1", "12", "2", "3", "", "100", "1"};
    for (int k = 1; k <= falt.size(); ++k) f.FaltKomponenter[k]->setText(falt[k - 1]);
    {
        Val val({"L1", "A2", "A1", "P1", "P2"});
        f.sbLevClick();
        f.sbAmneClick();
        f.sbAmneClick();
        f.sbAnsvarClick();
        f.sbAnsvarClick();
        QCOMPARE(val.rubriker, QStringList({HamtaText(129), HamtaText(680), HamtaText(680), HamtaText(500),
                                            HamtaText(500)}));
    }
    f.meAnm->setPlainText("rad 1\n\nrad 3");
    f.edURL[1]->setText("http://www.lev.se");
    f.edURL[2]->setText(Std);
    f.edURL[4]->setText("HTTP://WWW.");
    f.edURL[5]->setText("ftp://arkiv");
    QVERIFY(f.Lagra());
    QVERIFY2(logg->rutor.isEmpty(), qPrintable(Texter(*logg).join('|')));

    QCOMPARE(TabellRader(7), QStringList({"5|L1"}));
    QCOMPARE(TabellRader(6), QStringList({"5|A1", "5|A2"}));
    QCOMPARE(TabellRader(8), QStringList({"5|1|rad 1", "5|3|rad 3"}));
    // Picked persons go in first: the last pick is row 0, sequence 1.
    QCOMPARE(TabellRader(19), QStringList({"5|1|P2", "5|2|P1"}));
    QCOMPARE(TabellRader(20), QStringList({"TS|5|U|1|http://www.lev.se", "TS|5|U|5|ftp://arkiv"}));
    QVERIFY(TabellRader(9).isEmpty());

    // Read back, the window shows what was stored; the return route has a slot per copy.
    Oppna("5");
    QCOMPARE(fm->AktuellNyckel, QString("5"));
    QCOMPARE(Kolumn(fm->sgLev, 0), QStringList({"Leverantören AB", ""}));
    QCOMPARE(Kolumn(fm->sgAmne, 0, 1), QStringList({"Astronomi", "Biologi"}));
    QCOMPARE(Kolumn(fm->sgAnsvar, 0), QStringList({"Bertil Berg", "Anna Andersson"}));
    QCOMPARE(fm->meAnm->toPlainText(), QString("rad 1\nrad 3"));
    QCOMPARE(fm->edURL[1]->text(), QString("http://www.lev.se"));
    QCOMPARE(fm->edURL[2]->text(), Std);
    QCOMPARE(Kolumn(fm->sgRetur, 1, 1), QStringList(3, HamtaText(160)));
    QCOMPARE(Kolumn(fm->sgRetur, 0, 1), QStringList({"1", "2", "3"}));

    {
        Val val({"*2", "P1"});
        Markera(fm->sgRetur, 2);
        fm->sbReturClick();
        fm->PageControl1->setCurrentWidget(fm->tsAmne);
        DubbelKlicka(fm->sgRetur, 3);
        QCOMPARE(val.forsta, QStringList({"*1", "*1"}));
    }
    QVERIFY(fm->Andrad);
    QCOMPARE(Kolumn(fm->sgRetur, 1, 1), QStringList({HamtaText(160), HamtaText(179), "Anna Andersson"}));
    QVERIFY(fm->Lagra());
    QCOMPARE(TabellRader(9), QStringList({"5|2|*2", "5|3|P1"}));
    // The memo showed the stored lines one after the other.
    QCOMPARE(TabellRader(8), QStringList({"5|1|rad 1", "5|2|rad 3"}));
    QCOMPARE(TabellRader(6), QStringList({"5|A1", "5|A2"}));
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegTs::leverantorByts()
{
    Register();
    Tidskrift("1", "Ett");
    LaggTill(7, {"1", "L1"});
    TfmRegTs &f = Oppna("1");
    QCOMPARE(Kolumn(f.sgLev, 1), QStringList({"L1", ""}));
    {
        Val val({"L2", "L1", "L2"});
        f.sbLevClick();
        QCOMPARE(Kolumn(f.sgLev, 1), QStringList({"L2", ""}));
        f.sbLevClick();
        f.sbLevClick();
    }
    QCOMPARE(Kolumn(f.sgLev, 0), QStringList({"Andra AB", ""}));
    QCOMPARE(Kolumn(f.sgLev, 1), QStringList({"L2", ""}));
    QVERIFY(f.Lagra());
    QCOMPARE(TabellRader(7), QStringList({"1|L2"}));
}

void TestRegTs::amneTvaGanger()
{
    Register();
    Tidskrift("1", "Ett");
    LaggTill(6, {"1", "A1"});
    TfmRegTs &f = Oppna("1");
    {
        Val val({"A2", "A1", "A2"});
        f.sbAmneClick();
        f.sbAmneClick();
        f.sbAmneClick();
    }
    QCOMPARE(Kolumn(f.sgAmne, 1, 1), QStringList({"A2", "A1", "A2", "A1"}));
    QVERIFY(f.Lagra());
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(TabellRader(6), QStringList({"1|A1", "1|A2"}));
    QCOMPARE(Kolumn(f.sgAmne, 1, 1), QStringList({"A1", "A2"}));
}

void TestRegTs::valUtanResultat_data()
{
    QTest::addColumn<QString>("knapp");
    QTest::addColumn<int>("rubrik");
    QTest::addColumn<QString>("forsta");
    QTest::newRow("supplier") << "sbLev" << 129 << "L2";
    QTest::newRow("subject") << "sbAmne" << 680 << "A1";
    QTest::newRow("responsible") << "sbAnsvar" << 500 << "P1";
    QTest::newRow("return destination") << "sbRetur" << 325 << "*1";
}

void TestRegTs::valUtanResultat()
{
    QFETCH(QString, knapp);
    QFETCH(int, rubrik);
    QFETCH(QString, forsta);
    Register();
    Tidskrift("1", "Ett");
    LaggTill(7, {"1", "L1"});
    LaggTill(6, {"1", "A1"});
    LaggTill(19, {"1", "1", "P1"});
    TfmRegTs &f = Oppna("1");
    Markera(f.sgRetur, 1);
    const QStringList fore = Kolumn(f.sgLev, 1) + Kolumn(f.sgAmne, 1) + Kolumn(f.sgAnsvar, 1) + Kolumn(f.sgRetur, 2);
    Val val({""});
    f.findChild<QToolButton *>(knapp)->click();
    QCOMPARE(val.rubriker, QStringList{HamtaText(rubrik)});
    QCOMPARE(val.forsta, QStringList{forsta});
    QCOMPARE(Kolumn(f.sgLev, 1) + Kolumn(f.sgAmne, 1) + Kolumn(f.sgAnsvar, 1) + Kolumn(f.sgRetur, 2), fore);
    QVERIFY(!f.Andrad);
}

void TestRegTs::taBortLank_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("rad");
    QTest::addColumn<int>("svar");
    QTest::addColumn<int>("tabell");
    QTest::addColumn<QStringList>("kvar");
    QTest::newRow("supplier, yes") << "sgLev" << 0 << ID_YES << 7 << QStringList{};
    QTest::newRow("supplier, no") << "sgLev" << 0 << ID_NO << 7 << QStringList{"1|L1"};
    QTest::newRow("second subject, yes") << "sgAmne" << 2 << ID_YES << 6 << QStringList{"1|A1"};
    QTest::newRow("first responsible, yes") << "sgAnsvar" << 0 << ID_YES << 19 << QStringList{"1|2|P2"};
    QTest::newRow("responsible, no") << "sgAnsvar" << 1 << ID_NO << 19 << QStringList{"1|1|P1", "1|2|P2"};
}

void TestRegTs::taBortLank()
{
    QFETCH(QString, grid);
    QFETCH(int, rad);
    QFETCH(int, svar);
    QFETCH(int, tabell);
    QFETCH(QStringList, kvar);
    Register();
    Tidskrift("1", "Ett");
    LaggTill(7, {"1", "L1"});
    LaggTill(6, {"1", "A1"});
    LaggTill(6, {"1", "A2"});
    LaggTill(19, {"1", "1", "P1"});
    LaggTill(19, {"1", "2", "P2"});
    TfmRegTs &f = Oppna("1");
    f.PageControl1->setCurrentWidget(f.tsAmne);
    logg->svar = {svar};
    auto *g = f.findChild<QTableWidget *>(grid);
    DubbelKlicka(g, rad);
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(85)});
    QCOMPARE(g->item(rad, 1)->text().isEmpty(), svar == ID_YES);
    QCOMPARE(f.Andrad, svar == ID_YES);
    QVERIFY(f.Lagra());
    QCOMPARE(TabellRader(tabell), kvar);
}

void TestRegTs::tomLeverantorsradValjer()
{
    Register();
    Tidskrift("1", "Ett");
    TfmRegTs &f = Oppna("1");
    Val val({"L1"});
    DubbelKlicka(f.sgLev, 0);
    QCOMPARE(val.rubriker, QStringList{HamtaText(129)});
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(Kolumn(f.sgLev, 1), QStringList({"L1"}));
    QVERIFY(f.Andrad);
}

void TestRegTs::anmarkningar_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QStringList>("rader");
    QTest::newRow("an empty middle line leaves its gap") << "a\n\nb" << QStringList{"1|1|a", "1|3|b"};
    QTest::newRow("a line of blanks is empty") << "   \nx" << QStringList{"1|2|x"};
    QTest::newRow("text as typed") << "  indrag" << QStringList{"1|1|  indrag"};
    QTest::newRow("nothing") << "" << QStringList{};
}

void TestRegTs::anmarkningar()
{
    QFETCH(QString, memo);
    QFETCH(QStringList, rader);
    Tidskrift("1", "Ett");
    LaggTill(8, {"1", "1", "gammal"});
    TfmRegTs &f = Oppna("1");
    QCOMPARE(f.meAnm->toPlainText(), QString("gammal"));
    f.meAnm->setPlainText(memo);
    QVERIFY(f.Andrad);
    QVERIFY(f.Lagra());
    QCOMPARE(TabellRader(8), rader);
}

void TestRegTs::returvag_data()
{
    QTest::addColumn<QString>("kopior");
    QTest::addColumn<QStringList>("lagrade");
    QTest::addColumn<QStringList>("val");  // destination picked for copy rows 1, 2, ... ("" leaves the row)
    QTest::addColumn<QString>("nyaKopior");
    QTest::addColumn<QStringList>("rader");
    QTest::newRow("all *1 stores no row") << "2" << QStringList{} << QStringList{"*1", "*1"} << "2" << QStringList{};
    QTest::newRow("*2 and a person") << "3" << QStringList{} << QStringList{"", "*2", "P1"} << "3"
                                     << QStringList{"1|2|*2", "1|3|P1"};
    QTest::newRow("a person set back to *1 goes") << "2" << QStringList{"1|1|P1", "1|2|P2"} << QStringList{"*1"}
                                                  << "2" << QStringList{"1|2|P2"};
    QTest::newRow("0 copies keeps no route") << "0" << QStringList{"1|1|P1", "1|2|*2"} << QStringList{} << "0"
                                             << QStringList{};
    QTest::newRow("fewer copies keep the first rows") << "2" << QStringList{"1|1|P1", "1|2|*2"} << QStringList{}
                                                      << "1" << QStringList{"1|1|P1"};
}

void TestRegTs::returvag()
{
    QFETCH(QString, kopior);
    QFETCH(QStringList, lagrade);
    QFETCH(QStringList, val);
    QFETCH(QString, nyaKopior);
    QFETCH(QStringList, rader);
    Register();
    Tidskrift("1", "Ett", kopior);
    for (const QString &r : lagrade) LaggTill(9, r.split('|'));
    TfmRegTs &f = Oppna("1");
    QCOMPARE(f.sgRetur->rowCount(), std::max(kopior.toInt() + 1, 2));
    QStringList ider;
    for (const QString &v : val)
        if (!v.isEmpty()) ider << v;
    {
        Val valen(ider);
        for (int r = 0; r < val.size(); ++r) {
            if (val[r].isEmpty()) continue;
            Markera(f.sgRetur, r + 1);
            f.sbReturClick();
        }
    }
    f.FaltKomponenter[6]->setText(nyaKopior);
    f.Andrad = true;
    QVERIFY(f.Lagra());
    QCOMPARE(TabellRader(9), rader);
}

void TestRegTs::webbadresser_data()
{
    QTest::addColumn<QString>("adress");
    QTest::addColumn<QStringList>("rader");
    QTest::newRow("an address") << "http://www.tidskrift.se" << QStringList{"TS|1|U|2|http://www.tidskrift.se"};
    QTest::newRow("the bare default") << Std << QStringList{};
    QTest::newRow("the default in capitals") << "HTTP://WWW." << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestRegTs::webbadresser()
{
    QFETCH(QString, adress);
    QFETCH(QStringList, rader);
    Tidskrift("1", "Ett");
    LaggTill(20, {"TS", "1", "U", "2", "http://www.gammal.se"});
    TfmRegTs &f = Oppna("1");
    QCOMPARE(f.edURL[1]->text(), Std);
    QCOMPARE(f.edURL[2]->text(), QString("http://www.gammal.se"));
    f.edURL[2]->selectAll();
    f.edURL[2]->del();
    QTest::keyClicks(f.edURL[2], adress);
    QVERIFY(f.Andrad);
    QVERIFY(f.Lagra());
    QCOMPARE(TabellRader(20), rader);
    QCOMPARE(f.edURL[2]->text(), rader.isEmpty() ? Std : adress);
}

// Saving a changed field rewrites every link row from what the window shows.
void TestRegTs::lankraderSkrivsOm()
{
    Register();
    Tidskrift("1", "Ett", "2");
    LaggTill(8, {"1", "4", "fjärde"});
    LaggTill(19, {"1", "5", "P2"});
    LaggTill(9, {"1", "1", "*2"});
    LaggTill(9, {"1", "5", "P1"});
    LaggTill(20, {"TS", "1", "U", "1", "http://www.a.se   "});
    LaggTill(6, {"1", "A1"});
    LaggTill(6, {"1", "X9"});  // no such subject
    LaggTill(7, {"1", "L1"});
    TfmRegTs &f = Oppna("1");
    f.FaltKomponenter[2]->setText("Ett nytt namn");
    QVERIFY(f.Lagra());
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(TabellRader(1).value(0).split('|').value(1), QString("Ett nytt namn"));
    QCOMPARE(TabellRader(8), QStringList({"1|1|fjärde"}));
    QCOMPARE(TabellRader(19), QStringList({"1|1|P2"}));
    QCOMPARE(TabellRader(9), QStringList({"1|1|*2", "1|2|P1"}));
    QCOMPARE(TabellRader(20), QStringList({"TS|1|U|1|http://www.a.se"}));
    QCOMPARE(TabellRader(6), QStringList({"1|A1"}));
    QCOMPARE(TabellRader(7), QStringList({"1|L1"}));
}

void TestRegTs::bytId_data()
{
    QTest::addColumn<QString>("nytt");
    QTest::newRow("to an id that sorts before") << "3";
    QTest::newRow("to an id that sorts after") << "70";
    QTest::newRow("typed with a leading zero") << "0007";
}

void TestRegTs::bytId()
{
    QFETCH(QString, nytt);
    FyllKaskad();
    QMap<int, QStringList> fore;
    for (const IdFalt &t : IdFalten) fore[t.tabell] = TabellRader(t.tabell);
    TfmRegTs &f = Oppna("5");
    f.FaltKomponenter[1]->setText(nytt);
    QVERIFY(f.Lagra());
    QVERIFY2(logg->rutor.isEmpty(), qPrintable(Texter(*logg).join('|')));

    const QString id = QString::number(nytt.toInt());
    QCOMPARE(f.AktuellNyckel, id);
    QCOMPARE(Sorterad(TabellRader(1)), Sorterad({RaderFor(1, 1, "50").value(0), RaderFor(1, 1, id).value(0)}));
    QVERIFY(RaderFor(1, 1, "5").isEmpty());
    for (const IdFalt &t : IdFalten)
        QCOMPARE(Sorterad(TabellRader(t.tabell)), Efter(t.tabell, t.falt, fore[t.tabell], "5", id));
    // The tables of contents keep their lines; only the journal id moved.
    QCOMPARE(TabellRader(25).size(), 3);
    QCOMPARE(f.FaltKomponenter[1]->text(), id);
    QCOMPARE(Kolumn(f.sgAmne, 1, 1), QStringList({"A1", "A2"}));
}

void TestRegTs::bytIdKrock_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<QStringList>("rad");
    QTest::newRow("old volume of the same year") << 4 << QStringList{"7", "2020"};
    QTest::newRow("arrival row of the same number") << 12 << QStringList{"7", "2"};
    QTest::newRow("day arrival of the same day and kind") << 23 << QStringList{"20240106", "7", "H"};
    QTest::newRow("circulation row of the same person") << 10 << QStringList{"P1", "7", "1", "", "1"};
    QTest::newRow("loan with the same key") << 13 << QStringList{"7", "P1", "1:1", "20240106100000"};
    QTest::newRow("claim of the same issue") << 15 << QStringList{"7", "1:2", "L1"};
}

// Rows of the new id that no journal owns would be met by the moved ones: nothing changes.
void TestRegTs::bytIdKrock()
{
    QFETCH(int, tabell);
    QFETCH(QStringList, rad);
    FyllKaskad();
    LaggTill(tabell, rad);
    QMap<int, QStringList> fore;
    for (const IdFalt &t : IdFalten) fore[t.tabell] = TabellRader(t.tabell);
    const QStringList tidskrifter = TabellRader(1);
    TfmRegTs &f = Oppna("5");
    f.FaltKomponenter[1]->setText("7");
    QVERIFY(!f.Lagra());
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(84)});
    QCOMPARE(logg->rutor[0].flaggor, MB_ICONSTOP + MB_OK);
    QCOMPARE(TabellRader(1), tidskrifter);
    for (const IdFalt &t : IdFalten) QCOMPARE(TabellRader(t.tabell), fore[t.tabell]);
    QCOMPARE(f.AktuellNyckel, QString("5"));
    QVERIFY(f.Andrad);
}

// Rows of the new id that nothing meets join the journal; link rows left there are replaced.
void TestRegTs::bytIdUtanKrock()
{
    FyllKaskad();
    LaggTill(4, {"7", "2019"});
    LaggTill(6, {"7", "A9"});
    LaggTill(8, {"7", "9", "kvarglömd"});
    TfmRegTs &f = Oppna("5");
    f.FaltKomponenter[1]->setText("7");
    QVERIFY(f.Lagra());
    QVERIFY(logg->rutor.isEmpty());
    QStringList ar;
    for (const QString &r : RaderFor(4, 1, "7")) ar << r.section('|', 1, 1);
    QCOMPARE(ar, QStringList({"2019", "2020", "2021"}));
    QCOMPARE(RaderFor(6, 1, "7"), QStringList({"7|A1", "7|A2"}));
    QCOMPARE(RaderFor(8, 1, "7"), QStringList({"7|1|Första", "7|2|Andra"}));
}

void TestRegTs::taBort()
{
    FyllKaskad();
    QMap<int, QStringList> fore;
    for (const IdFalt &t : IdFalten) fore[t.tabell] = TabellRader(t.tabell);
    TfmRegTs &f = Oppna("5");
    logg->svar = {ID_YES};
    f.bnTaBortClick();
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(85)});
    QVERIFY(RaderFor(1, 1, "5").isEmpty());
    QCOMPARE(RaderFor(1, 1, "50").size(), 1);
    for (const IdFalt &t : IdFalten) {
        QCOMPARE(Sorterad(TabellRader(t.tabell)), Efter(t.tabell, t.falt, fore[t.tabell], "5", {}));
        for (const QString &r : TabellRader(t.tabell))
            QVERIFY2(!ArTidskriftsrad(t.tabell, r.split('|'), t.falt, "5"), qPrintable(r));
    }
    // The lines of its table of contents went with it; the other journal's stay.
    QCOMPARE(TabellRader(25), QStringList({"20240111120000|1|http://www.toc.se"}));
    // The order stays, without its journal.
    QCOMPARE(TabellRader(27).size(), 2);
    QVERIFY(f.AktuellNyckel != "5");
}

void TestRegTs::nyPostRensar()
{
    FyllKaskad();
    TfmRegTs &f = Oppna("5");
    QVERIFY(!f.edURL[1]->text().isEmpty());
    f.bnNyClick();
    QVERIFY(!f.Andrad);
    QCOMPARE(Kolumn(f.sgLev, 1), QStringList{""});
    QCOMPARE(f.sgAmne->rowCount(), 2);
    QCOMPARE(Kolumn(f.sgAmne, 1, 1), QStringList{""});
    QCOMPARE(f.sgRetur->rowCount(), 2);
    QCOMPARE(Kolumn(f.sgAnsvar, 1), QStringList{""});
    QVERIFY(f.meAnm->toPlainText().isEmpty());
    for (int n = 1; n <= 5; ++n) QVERIFY(f.edURL[n]->text().isEmpty());
    QCOMPARE(f.Edit31->text(), QString());
    QCOMPARE(f.sgPsLista->rader(), 2);
    QCOMPARE(f.sgAnkomnaLista->radCeller(1), QStringList(8));
    QCOMPARE(f.sgLanare->rader(), 2);
}

void TestRegTs::rakningar()
{
    Register();
    Tidskrift("1", "Ett");
    Tidskrift("10", "Tio");
    LaggTill(10, {"P1", "1", "1", "", "1"});
    LaggTill(10, {"P2", "1", "2", "", "1"});
    LaggTill(10, {"P1", "10", "1", "", "1"});
    LaggTill(11, {"P1", "1", "DB", "2"});
    LaggTill(11, {"P2", "1", "DB", "3"});
    LaggTill(11, {"P2", "1", "DI", "1"});
    LaggTill(11, {"P1", "1", "IH", "4"});
    LaggTill(11, {"P1", "10", "DI", "5"});
    TfmRegTs &f = Oppna("1");
    QCOMPARE(f.Edit31->text(), QString("2"));
    QCOMPARE(f.Edit32->text(), QString("5"));
    QCOMPARE(f.Edit33->text(), QString("1"));
}

void TestRegTs::personfliken()
{
    // Three lists; readers on lists 1 and 3 only.
    LaggTill(1, {"3", "Tre listor", "1", "12", "3", "3", "", "100", "1"});
    Person("P1", "Anna Andersson", "A12", "Kemi");
    Person("P2", "Bertil Berg", "B7", "Fysik");
    Person("P3", "Cecilia Ek", "C1", "Bibl");
    Person("P4", "David Dahl", "D4", "Adm");
    Person("P5", "Erik Ek", "E5", "Kemi");
    LaggTill(10, {"P1", "3", "1", "", "1"});
    LaggTill(10, {"P5", "3", "1", "", "2"});
    LaggTill(10, {"P2", "3", "3", "", "1"});
    LaggTill(9, {"3", "1", "P3"});
    LaggTill(11, {"P4", "3", "DB", "2"});
    LaggTill(11, {"P3", "3", "IH", "1"});
    TfmRegTs &f = Oppna("3");
    const QList<QStringList> rader = Rader(f.sgPsLista);
    const QList<QStringList> vantade = {
        {"Retur #1", Streck("Lista 2"), "", "", ""},
        {"P1", "Anna Andersson", "Kemi", "A12"},
        {"P5", "Erik Ek", "Kemi", "E5"},
        {"Retur #3", Streck("Lista 1"), "", "", ""},
        {"P2", "Bertil Berg", "Fysik", "B7"},
        {"", Streck("Direktexemplar"), "", "", ""},
        {"P4", "David Dahl", "Adm", "D4", "DB/2"},
        {"", Streck("Innehållsförteckning"), "", "", ""},
        {"P3", "Cecilia Ek", "Bibl", "C1", ""},
        {"", Streck("Returpersoner"), "", "", ""},
        {"P3", "Cecilia Ek", "Bibl", "C1", ""},
        {"", Streck("Totalt 3/1/1/1"), "", "", ""},
    };
    QCOMPARE(rader.size(), vantade.size());
    // A reader's display mark comes from the routing order; the rest is compared whole.
    for (int i = 0; i < rader.size(); ++i)
        QCOMPARE(rader[i].mid(0, vantade[i].size()), vantade[i]);
}

void TestRegTs::ankomstfliken()
{
    Tidskrift("1", "Ett");
    Tidskrift("10", "Tio");
    const auto rad = [](const QString &ts, const QString &nr, const QString &nummer, const QString &datum,
                        const QString &status = "0", const QString &bevDatum = {}, const QString &bevText = {}) {
        LaggTill(12, {ts, nr, "2024", "1", nummer, datum, "1", "12", "2", datum.isEmpty() ? "0" : "2", "0", status,
                      bevDatum, bevText, ""});
    };
    rad("1", "1", "1", "20240105");
    rad("1", "2", "2", "");
    rad("1", "3", "3", "20240305", "0", "20240401", "Saknar bilaga");
    rad("1", "4", "4", "", "2");
    rad("1", "5", "5", "");
    rad("1", "6", "6", "");
    rad("10", "1", "1", "20240110");
    TfmRegTs &f = Oppna("1");
    const QList<QStringList> vantade = {
        {"2024", "1", "4", "", "0(2)0", HamtaText(286), "", ""},
        {"2024", "1", "3", "20240305", "2(2)0", "*", "20240401", "Saknar bilaga"},
        {"2024", "1", "2", "", "0(2)0", "", "", ""},
        {"2024", "1", "1", "20240105", "2(2)0", "", "", ""},
    };
    QCOMPARE(Rader(f.sgAnkomnaLista), vantade);
}

void TestRegTs::lanefliken()
{
    Person("P1", "Anna Andersson");
    Person("P2", "Bertil Berg");
    Tidskrift("1", "Ett");
    Tidskrift("10", "Tio");
    LaggTill(13, {"1", "P1", "1:1", "20240101120000", "20240201", "", "0", "", "", "0", ""});
    LaggTill(13, {"1", "000000000000000", "1:2", "20240102120000", "20240202", "20240210", "1", "20240115", "Anm",
                  "0", "Extern Person"});
    LaggTill(13, {"1", "P2", "1:3", "20240103120000", "20240203", "", "0", "", "Bara anm", "0", ""});
    LaggTill(13, {"1", "P2", "1:4", "20240104120000", "20240204", "", "0", "", "", "1", ""});
    LaggTill(13, {"10", "P1", "10:1", "20240105120000", "20240205", "", "0", "", "", "0", ""});
    TfmRegTs &f = Oppna("1");
    const QList<QStringList> vantade = {
        {"1:2", "Extern Person", "20240102", "20240202", "***", "20240210", "Anm"},
        {"1:1", "Anna Andersson", "20240101", "20240201", "   ", "", ""},
        {"1:3", "Bertil Berg", "20240103", "20240203", "  *", "", "Bara anm"},
    };
    QCOMPARE(Rader(f.sgLanare), vantade);
}

void TestRegTs::ejTillganglig_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("circulation-list editor") << "acByggCirkLista";
    QTest::newRow("loans") << "acLan";
}

void TestRegTs::ejTillganglig()
{
    QFETCH(QString, action);
    Tidskrift("1", "Ett");
    TfmRegTs &f = Oppna("1");
    f.findChild<QAction *>(action)->trigger();
    QCOMPARE(Texter(*logg), QStringList{' ' + EjTillganglig});
    QCOMPARE(logg->rutor[0].flaggor, MB_ICONINFORMATION + MB_OK);
}

void TestRegTs::cirkulationsredigering()
{
    Register();
    Tidskrift("1", "Ett");
    QStringList anrop;
    SattCirkulationsredigering([&](const QString &id) {
        anrop << id;
        LaggTill(10, {"P2", "1", "1", "", "1"});
    });
    TfmRegTs &f = Oppna("1");
    QCOMPARE(Rader(f.sgPsLista).size(), 1);
    f.acByggCirkLista->trigger();
    QCOMPARE(anrop, QStringList{"1"});
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(Rader(f.sgPsLista).value(1).value(0), QString("P2"));
    QCOMPARE(f.Edit31->text(), QString("1"));
}

void TestRegTs::utlaning()
{
    Register();
    Tidskrift("1", "Ett");
    Tidskrift("2", "Två");
    QStringList anrop;
    SattTidskriftslan([&] {
        anrop << AktuellPost[1] + '|' + AktuellPost[2];
        LaggTill(13, {"2", "P1", "1:1", "20240101120000", "20240201", "", "0", "", "", "0", ""});
    });
    TfmRegTs &f = Oppna("2");
    QCOMPARE(Rader(f.sgLanare), QList<QStringList>{QStringList(7)});
    f.acLan->trigger();
    QCOMPARE(anrop, QStringList{"2|Två"});
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(Rader(f.sgLanare).value(0).mid(0, 2), QStringList({"1:1", "Anna Andersson"}));
}

void TestRegTs::sokformular()
{
    Tidskrift("1", "Ett");
    TfmRegTs &f = Oppna("1");
    QVERIFY(f.acByggCirkLista->isEnabled());
    f.bnSokFormClick();
    QCOMPARE(f.Tag(), 3);
    QVERIFY(!f.acByggCirkLista->isEnabled());
    QVERIFY(f.meAnm->toPlainText().isEmpty());
    f.bnAvbrytClick();
    QCOMPARE(f.Tag(), 2);
    QVERIFY(f.acByggCirkLista->isEnabled());
}

void TestRegTs::utskrift_data()
{
    QTest::addColumn<QString>("meny");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("rubrik");
    QTest::newRow("persons") << "mePsLista" << "sgPsLista" << "PERSONER";
    QTest::newRow("issues") << "meAnkomst" << "sgAnkomnaLista" << "ANKOMSTER";
    QTest::newRow("loans") << "meLanare" << "sgLanare" << "UTLÅN";
}

void TestRegTs::utskrift()
{
    QFETCH(QString, meny);
    QFETCH(QString, grid);
    QFETCH(QString, rubrik);
    Tidskrift("1", "Ett");
    TfmRegTs &f = Oppna("1");
    QString fick;
    QStringList huvud;
    SattDialogKorare([&](QDialog &d) {
        auto *p = qobject_cast<TfmPrtScr *>(&d);
        if (!p) return int(QDialog::Rejected);
        fick = p->Grid ? p->Grid->objectName() : QString();
        for (int i = 0; i < p->liLista->count(); ++i) huvud << p->liLista->item(i)->text();
        return int(QDialog::Rejected);
    });
    f.findChild<QAction *>(meny)->trigger();
    QCOMPARE(fick, grid);
    QCOMPARE(huvud.value(0), rubrik);
    QVERIFY(huvud.value(1).endsWith(" 1"));
    QVERIFY(huvud.value(2).endsWith("Ett"));
    QCOMPARE(huvud.value(3), QString(72, '_'));
}

QTEST_MAIN(TestRegTs)
#include "tst_regts.moc"

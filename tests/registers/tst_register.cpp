#include "app/mainform.h"
#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/data/lankrader.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/print/funkprn.h"
#include "core/print/tfmprtscr.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "registers/tfmregister.h"
#include "tests/fixtures/testinstallation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Journal fields that the factory map gives a slot role (slot s is field s + 2).
constexpr int TsArgangar = 3;  // slot 1, volumes per year
constexpr int TsPris = 8;      // slot 6
constexpr int TsManad = 9;     // slot 7, renewal month
constexpr int TsMall = 11;     // slot 9, circulation-list template

// The journal register as the base serves it: the journal checks, remark
// rows kept in TSANM.DB from a memo, subject links carried along.
class TsRegister : public TfmRegister {
public:
    explicit TsRegister(QWidget *parent = nullptr) : TfmRegister(1, 27, parent)
    {
        setObjectName("fmRegTs");
        meAnm = new QPlainTextEdit(this);
        meAnm->setObjectName("meAnm");
        SattTag(meAnm, 29);
        connect(meAnm, &QPlainTextEdit::textChanged, this, [this] { Andrad = true; });
        auto *flik = new QWidget;
        flik->setObjectName("tsPersoner");
        SattTag(flik, 32);
        PageControl1->addTab(flik, QString());
        FormCreate();
    }

    QPlainTextEdit *meAnm;
    QList<QStringList> kopplade;  // mode, old key, new key of each cascade

protected:
    QList<int> Tabeller() const override { return {1, 6, 8}; }
    void VisaLankar() override { meAnm->setPlainText(VisaAnmarkning(AktuellNyckel).join(u'\n')); }
    void RensaLankar() override { meAnm->clear(); }
    void LagraIsLands(int mode) override
    {
        QList<TPost> rader;
        const QStringList linjer = meAnm->toPlainText().split(u'\n');
        for (int i = 0; mode == 2 && i < linjer.size(); ++i) {
            if (linjer[i].trimmed().isEmpty()) continue;
            TPost rad{};
            rad[1] = NyNyckel;
            rad[2] = QString::number(i + 1);
            rad[3] = linjer[i];
            rader << rad;
        }
        ErsattLankrader(8, AktuellNyckel, rader);
    }
    void AndraKoppladeTabeller(int mode, const QString &gammal, const QString &ny) override
    {
        kopplade << QStringList{QString::number(mode), gammal, ny};
        AndraKopplade(6, 0, mode, 0, gammal, ny);
    }
};

// The subject register as the base serves it, with nothing of its own.
class AmRegister : public TfmRegister {
public:
    explicit AmRegister(QWidget *parent = nullptr) : TfmRegister(5, 681, parent)
    {
        setObjectName("fmRegAm");
        FormCreate();
    }
};

template <typename T>
T *Hitta(QWidget &form, const QString &namn)
{
    T *w = form.findChild<T *>(namn);
    if (!w) qFatal("no %s on %s", qPrintable(namn), qPrintable(form.objectName()));
    return w;
}

QLineEdit *Falt(QWidget &fm, int k)
{
    return Hitta<QLineEdit>(fm, QString("Edit%1").arg(k));
}

void Klicka(QWidget &fm, const char *namn)
{
    Hitta<QToolButton>(fm, namn)->click();
}

// Types the text key by key; a letter outside ASCII, which has no key of
// its own here, goes in as the input method would put it.
void Skriv(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    edit->del();
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, char(c.unicode()));
        else
            edit->insert(QString(c));
    }
}

void LaggTill(int tabell, const TPost &post)
{
    PostAtgard(tabell, 0);
    SkrivTabellPost(tabell, post);
    PostAtgard(tabell, 3);
}

TPost Tidskrift(const QString &id, const QString &titel)
{
    TPost p{};
    p[1] = id;
    p[2] = titel;
    p[3] = "1";
    p[4] = "12";
    p[5] = "1";
    p[6] = "1";
    p[TsPris] = "100";
    p[TsManad] = "1";
    return p;
}

TPost Amne(const QString &kod, const QString &namn)
{
    TPost p{};
    p[1] = kod;
    p[2] = namn;
    return p;
}

void LaggTillLank(int tabell, const QString &ts, const QString &a, const QString &b = {})
{
    TPost p{};
    p[1] = ts;
    p[2] = a;
    p[3] = b;
    LaggTill(tabell, p);
}

// Every key of a table in id order.
QStringList Nycklar(int tabell)
{
    QStringList nycklar;
    TPost p;
    for (bool slut = ForstaPost(tabell, 0, p); !slut; slut = NastaPost(tabell, 0, p)) nycklar << p[1];
    return nycklar;
}

QString Varde(int tabell, const QString &nyckel, int falt)
{
    TPost p;
    return SokPost(tabell, 0, nyckel, p) ? p[falt] : QString("(saknas)");
}

QStringList Amnen(const QString &ts)
{
    QStringList koder;
    TPost p;
    for (bool finns = SokPost(6, 0, ts, p); finns && p[1] == ts; finns = !NastaPost(6, 0, p)) koder << p[2];
    return koder;
}

// Column `kolumn` of the search list's data rows.
QStringList Listan(const TfmRegister &fm, int kolumn)
{
    QStringList celler;
    for (int r = 1; r < fm.sgLista->rader(); ++r) celler << fm.sgLista->cell(kolumn, r);
    return celler;
}

QString Ruta(int text)
{
    return ' ' + HamtaText(text);
}

QStringList Texter(const MeddelandeLogg &logg)
{
    QStringList texter;
    for (const Meddelanderuta &r : logg.rutor) texter << r.text;
    return texter;
}

// A second workstation (number 2) starts and holds the table's lock.
bool StartaAnnan(QProcess &annan, const QStringList &argument)
{
    annan.start(REGISTERHJALP, QStringList{HamtaKatalog(2), "2"} + argument);
    return annan.waitForReadyRead(30000) && annan.readLine().trimmed() == "LAST";
}

// Lets it make its change and release the lock; its report.
QByteArray AvslutaAnnan(QProcess &annan)
{
    annan.write("\n");
    if (!VantaPaAvslut(annan, 30000)) return "inget svar";
    return annan.readAllStandardOutput().trimmed();
}

// The other station's change, made while this one does nothing.
QByteArray AnnanArbetsstation(const QStringList &argument)
{
    QProcess annan;
    if (!StartaAnnan(annan, argument)) return "inget lås";
    return AvslutaAnnan(annan);
}

// The boxes apart from the lock question that heavy load may bring while waiting.
QStringList UtomSparrfraga(const MeddelandeLogg &logg)
{
    QStringList texter;
    for (const Meddelanderuta &r : logg.rutor)
        if (r.text != ' ' + HamtaText(465).left(78)) texter << r.text;
    return texter;
}

void KlickaRad(TGrid *grid, int rad)
{
    const QRect r = grid->visualRect(grid->model()->index(rad - grid->fastaRader(), 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

class TestRegister : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tomtRegister_data();
    void tomtRegister();
    void nastaId_data();
    void nastaId();
    void skapaPost_data();
    void skapaPost();
    void andraPost();
    void bytId_data();
    void bytId();
    void idKontrollUtanSlots_data();
    void idKontrollUtanSlots();
    void slotregler_data();
    void slotregler();
    void lankraderVidVarjeSparning();
    void sokILista_data();
    void sokILista();
    void sokformular();
    void sokformularFragarAldrig();
    void navigera_data();
    void navigera();
    void navigeringstangenter();
    void listklickFragarForst_data();
    void listklickFragarForst();
    void taBort_data();
    void taBort();
    void taBortUnderNyPost();
    void stangMedAndringar_data();
    void stangMedAndringar();
    void enterOchLamnaFalt();
    void ordning_data();
    void ordning();
    void mallbyte();
    void expandera();
    void kopieraOchKlistra();
    void skrivUtSoklista();
    void skarmkopia();
    void iHuvudfonstret();
    void ryms_data();
    void ryms();
    void borttagenAvAnnanArbetsstation_data();
    void borttagenAvAnnanArbetsstation();
    void idTagetAvAnnanArbetsstation_data();
    void idTagetAvAnnanArbetsstation();
    void sammaPostFranTvaArbetsstationer();

private:
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MeddelandeLogg> logg;
    QTemporaryDir ut;
};

void TestRegister::initTestCase()
{
    SkrivarUrval = Skrivarurval::BaraPdf;
}

void TestRegister::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    logg = std::make_unique<MeddelandeLogg>();
}

void TestRegister::cleanup()
{
    SattDialogKorare({});
    Fonsterram.lista.clear();
    PdfFil.clear();
    TextFilNamn.clear();
    Sokvarden.fill(QString());
    Listordning.fill(1);
    KopplingTs = KopplingPs = KopplingLv = TKoppling{};
    logg.reset();
    inst.reset();
}

void TestRegister::tomtRegister_data()
{
    QTest::addColumn<int>("reg");
    QTest::newRow("journals") << 1;
    QTest::newRow("subjects") << 5;
}

void TestRegister::tomtRegister()
{
    QFETCH(int, reg);
    std::unique_ptr<TfmRegister> fm;
    if (reg == 1)
        fm = std::make_unique<TsRegister>();
    else
        fm = std::make_unique<AmRegister>();
    fm->show();
    QCOMPARE(fm->Tag(), 2);
    QVERIFY(fm->AktuellNyckel.isEmpty());
    for (int k = 1; k <= FaltAntal(reg); ++k) QVERIFY(Falt(*fm, k)->text().isEmpty());
    QVERIFY(!fm->acNastaId->isEnabled());

    Klicka(*fm, "bnNy");
    QCOMPARE(fm->Tag(), 1);
    QVERIFY(fm->acNastaId->isEnabled());
    Klicka(*fm, "bnNastaId");
    QCOMPARE(Falt(*fm, 1)->text(), QString("1"));
    QVERIFY(fm->Andrad);
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegister::nastaId_data()
{
    QTest::addColumn<QStringList>("nycklar");
    QTest::addColumn<QString>("nasta");
    QTest::newRow("1, 2 and 4 in use") << QStringList{"1", "2", "4"} << "3";
    QTest::newRow("1 free") << QStringList{"2", "3"} << "1";
    QTest::newRow("all taken up to 3") << QStringList{"3", "1", "2"} << "4";
    QTest::newRow("text codes are no numbers") << QStringList{"1", "A", "10"} << "2";
}

void TestRegister::nastaId()
{
    QFETCH(QStringList, nycklar);
    QFETCH(QString, nasta);
    for (const QString &n : nycklar) LaggTill(5, Amne(n, "Ämne " + n));
    AmRegister fm;
    fm.show();
    Klicka(fm, "bnNy");
    Klicka(fm, "bnNastaId");
    QCOMPARE(Falt(fm, 1)->text(), nasta);
    QCOMPARE(fm.focusWidget(), Falt(fm, 1));
}

void TestRegister::skapaPost_data()
{
    QTest::addColumn<QString>("skrivet");
    QTest::addColumn<QString>("lagrat");
    QTest::newRow("plain id") << "12" << "12";
    QTest::newRow("leading zeros are dropped") << "007" << "7";
    QTest::newRow("a plus sign is dropped") << "+5" << "5";
}

void TestRegister::skapaPost()
{
    QFETCH(QString, skrivet);
    QFETCH(QString, lagrat);
    LaggTill(1, Tidskrift("1", "Alfa"));
    TsRegister fm;
    fm.show();
    QCOMPARE(fm.AktuellNyckel, QString("1"));

    Klicka(fm, "bnNy");
    QVERIFY(Falt(fm, 2)->text().isEmpty());
    QVERIFY(fm.meAnm->toPlainText().isEmpty());
    const TPost ny = Tidskrift(skrivet, "Nature");
    for (int k = 1; k <= 25; ++k)
        if (!ny[k].isEmpty()) Skriv(Falt(fm, k), ny[k]);
    fm.meAnm->setPlainText("rad 1\n\nrad 3");
    QVERIFY(fm.Andrad);
    Klicka(fm, "bnSpara");

    QVERIFY2(logg->rutor.isEmpty(), qPrintable(Texter(*logg).join('|')));
    QCOMPARE(Nycklar(1), QStringList({"1", lagrat}));
    QCOMPARE(Varde(1, lagrat, 2), QString("Nature"));
    QCOMPARE(Varde(1, lagrat, TsPris), QString("100"));
    QCOMPARE(fm.Tag(), 2);
    QVERIFY(!fm.Andrad);
    QCOMPARE(fm.AktuellNyckel, lagrat);
    QCOMPARE(Falt(fm, 1)->text(), lagrat);
    QVERIFY(!fm.acNastaId->isEnabled());
    // The link rows go under the stored id, blank lines leaving their gap.
    QCOMPARE(VisaAnmarkning(lagrat), QStringList({"rad 1", "rad 3"}));
    TPost rad;
    QVERIFY(SokPost(8, 0, Nyckel(lagrat, "3"), rad));
    QCOMPARE(fm.focusWidget(), fm.edSok);
}

void TestRegister::andraPost()
{
    LaggTill(1, Tidskrift("1", "Alfa"));
    LaggTill(1, Tidskrift("2", "Beta"));
    TsRegister fm;
    fm.show();
    Skriv(fm.edSok, "Be");
    QCOMPARE(fm.AktuellNyckel, QString("2"));
    QVERIFY(!fm.Andrad);

    Skriv(Falt(fm, 2), "Beta Nova");
    QVERIFY(fm.Andrad);
    fm.acSpara->trigger();
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(Nycklar(1), QStringList({"1", "2"}));
    QCOMPARE(Varde(1, "2", 2), QString("Beta Nova"));
    QCOMPARE(Varde(1, "1", 2), QString("Alfa"));
    QVERIFY(fm.kopplade.isEmpty());
}

void TestRegister::bytId_data()
{
    QTest::addColumn<QString>("nyttId");
    QTest::addColumn<bool>("sparad");
    QTest::addColumn<QStringList>("nycklar");
    QTest::addColumn<QString>("amnenFor");  // the id the subject links stand under afterwards
    QTest::newRow("to an id in use: 84") << "1" << false << QStringList{"1", "2"} << "2";
    QTest::newRow("back to its own id") << "2" << true << QStringList{"1", "2"} << "2";
    QTest::newRow("its own id with a leading zero") << "02" << true << QStringList{"1", "2"} << "2";
    QTest::newRow("to a free id: links follow") << "5" << true << QStringList{"1", "5"} << "5";
}

void TestRegister::bytId()
{
    QFETCH(QString, nyttId);
    QFETCH(bool, sparad);
    QFETCH(QStringList, nycklar);
    QFETCH(QString, amnenFor);
    LaggTill(1, Tidskrift("1", "Alfa"));
    LaggTill(1, Tidskrift("2", "Beta"));
    LaggTillLank(6, "2", "MED");
    LaggTillLank(8, "2", "1", "Anmärkning");
    TsRegister fm;
    fm.show();
    Skriv(fm.edSok, "Beta");
    QCOMPARE(fm.AktuellNyckel, QString("2"));

    Skriv(Falt(fm, 1), nyttId);
    QCOMPARE(fm.Lagra(), sparad);
    QCOMPARE(Nycklar(1), nycklar);
    QCOMPARE(Amnen(amnenFor), QStringList{"MED"});
    QCOMPARE(VisaAnmarkning(amnenFor), QStringList{"Anmärkning"});
    if (!sparad) {
        QCOMPARE(Texter(*logg), QStringList{Ruta(84)});
        QCOMPARE(logg->rutor[0].flaggor, MB_ICONSTOP + MB_OK);
        QVERIFY(fm.Andrad);
        QCOMPARE(fm.AktuellNyckel, QString("2"));
        QCOMPARE(fm.focusWidget(), Falt(fm, 1));
        return;
    }
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(fm.AktuellNyckel, amnenFor);
    const QList<QStringList> vantat =
        amnenFor == "2" ? QList<QStringList>{} : QList<QStringList>{{"2", "2", amnenFor}};
    QCOMPARE(fm.kopplade, vantat);
    if (amnenFor != "2") {
        QVERIFY(Amnen("2").isEmpty());
        QVERIFY(VisaAnmarkning("2").isEmpty());
    }
}

void TestRegister::idKontrollUtanSlots_data()
{
    QTest::addColumn<bool>("ny");
    QTest::addColumn<QString>("kod");
    QTest::addColumn<int>("text");  // 0 when accepted
    QTest::newRow("new: empty code") << true << "  " << 77;
    QTest::newRow("new: a code in use") << true << "A" << 84;
    QTest::newRow("new: a free code") << true << "C" << 0;
    QTest::newRow("changed to a code in use") << false << "A" << 84;
    QTest::newRow("its own code") << false << "B" << 0;
    QTest::newRow("its own code with trailing blanks") << false << "B  " << 0;
}

void TestRegister::idKontrollUtanSlots()
{
    QFETCH(bool, ny);
    QFETCH(QString, kod);
    QFETCH(int, text);
    LaggTill(5, Amne("A", "Arkitektur"));
    LaggTill(5, Amne("B", "Biologi"));
    AmRegister fm;
    fm.show();
    Skriv(fm.edSok, "Bio");
    if (ny) {
        Klicka(fm, "bnNy");
        Skriv(Falt(fm, 2), "Nytt");
    }
    Skriv(Falt(fm, 1), kod);
    Klicka(fm, "bnSpara");
    if (text == 0) {
        QVERIFY(logg->rutor.isEmpty());
        QCOMPARE(Nycklar(5), ny ? QStringList({"A", "B", "C"}) : QStringList({"A", "B"}));
    } else {
        QCOMPARE(Texter(*logg), QStringList{Ruta(text)});
        QCOMPARE(Nycklar(5), QStringList({"A", "B"}));
        QCOMPARE(fm.Tag(), ny ? 1 : 2);
    }
}

void TestRegister::slotregler_data()
{
    QTest::addColumn<int>("falt");
    QTest::addColumn<QString>("varde");
    QTest::addColumn<bool>("giltigt");
    QTest::newRow("price empty") << TsPris << "" << false;
    QTest::newRow("price with a decimal comma") << TsPris << "12,50" << true;
    QTest::newRow("price above the range") << TsPris << "1000000" << false;
    QTest::newRow("template empty") << TsMall << "" << true;
    QTest::newRow("template 5") << TsMall << "5" << true;
    QTest::newRow("template 6") << TsMall << "6" << false;
    QTest::newRow("volumes per year 0") << TsArgangar << "0" << false;
    QTest::newRow("renewal month 13") << TsManad << "13" << false;
    QTest::newRow("a field without a slot takes anything") << 17 << "vad som helst" << true;
    QTest::newRow("id 0") << 1 << "0" << false;
    QTest::newRow("id 10000") << 1 << "10000" << false;
    QTest::newRow("id not a number") << 1 << "1a" << false;
    QTest::newRow("id 9999") << 1 << "9999" << true;
}

void TestRegister::slotregler()
{
    QFETCH(int, falt);
    QFETCH(QString, varde);
    QFETCH(bool, giltigt);
    LaggTill(1, Tidskrift("1", "Alfa"));
    TsRegister fm;
    fm.show();
    Skriv(Falt(fm, falt), varde);
    QCOMPARE(fm.Lagra(), giltigt);
    if (giltigt) {
        QVERIFY(logg->rutor.isEmpty());
        return;
    }
    QCOMPARE(Texter(*logg), QStringList{Ruta(77)});
    QCOMPARE(logg->rutor[0].flaggor, MB_ICONSTOP + MB_OK);
    QCOMPARE(fm.focusWidget(), Falt(fm, falt));
    QCOMPARE(Nycklar(1), QStringList{"1"});
    QCOMPARE(Varde(1, "1", TsPris), QString("100"));
}

// Link rows change without the record: every save writes them again.
void TestRegister::lankraderVidVarjeSparning()
{
    LaggTill(1, Tidskrift("1", "Alfa"));
    LaggTillLank(8, "1", "1", "gammal");
    TsRegister fm;
    fm.show();
    QCOMPARE(fm.meAnm->toPlainText(), QString("gammal"));
    fm.meAnm->setPlainText("ny\nrad");
    QVERIFY(fm.Andrad);
    QVERIFY(fm.Lagra());
    QCOMPARE(VisaAnmarkning("1"), QStringList({"ny", "rad"}));
    QCOMPARE(fm.meAnm->toPlainText(), QString("ny\nrad"));
}

void TestRegister::sokILista_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QStringList>("namn");
    QTest::newRow("prefix in any case") << "ab" << false << QStringList{"ABBA", "Abbot"};
    QTest::newRow("prefix without a match") << "x" << false << QStringList{""};
    QTest::newRow("contains") << "*ab" << true << QStringList{"ABBA", "Abbot", "Babs", "Cab"};
    QTest::newRow("contains, narrower") << "*bo" << true << QStringList{"Abbot"};
    QTest::newRow("a star alone lists everything") << "*" << true << QStringList{"ABBA", "Abbot", "Babs", "Cab"};
    QTest::newRow("a star waits for Enter") << "*bo" << false << QStringList{"ABBA", "Abbot", "Babs", "Cab"};
    QTest::newRow("Enter after a prefix searches within") << "bb" << true << QStringList{"ABBA", "Abbot"};
}

void TestRegister::sokILista()
{
    QFETCH(QString, text);
    QFETCH(bool, enter);
    QFETCH(QStringList, namn);
    LaggTill(5, Amne("4", "Cab"));
    LaggTill(5, Amne("3", "Babs"));
    LaggTill(5, Amne("2", "Abbot"));
    LaggTill(5, Amne("1", "ABBA"));
    AmRegister fm;
    fm.show();
    QCOMPARE(Falt(fm, 2)->text(), QString("ABBA"));

    QTest::keyClicks(fm.edSok, text);
    if (enter) QTest::keyClick(fm.edSok, Qt::Key_Return);
    QCOMPARE(Listan(fm, 1), namn);
    const QString forsta = namn.value(0);
    if (!forsta.isEmpty()) {
        QCOMPARE(Falt(fm, 2)->text(), forsta);
        QCOMPARE(fm.AktuellNyckel, fm.sgLista->cell(0, 1));
        QCOMPARE(fm.sgLista->rad(), 1);
    }
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegister::sokformular()
{
    LaggTill(1, Tidskrift("1", "Nature"));
    LaggTill(1, Tidskrift("2", "Science"));
    TPost nano = Tidskrift("3", "Nano Letters");
    nano[17] = "";
    LaggTill(1, nano);
    TPost ovrig = Tidskrift("4", "Nautilus");
    ovrig[17] = "Förlag X";
    LaggTill(1, ovrig);
    TsRegister fm;
    fm.show();

    Klicka(fm, "bnSokForm");
    QCOMPARE(fm.Tag(), 3);
    QVERIFY(fm.PageControl1->isHidden());
    for (QAction *a : {fm.acNy, fm.acTaBort, fm.acSpara, fm.acNastaId}) QVERIFY(!a->isEnabled());
    QVERIFY(fm.acSok->isEnabled());
    for (int k = 1; k <= 25; ++k) QVERIFY(Falt(fm, k)->text().isEmpty());

    Skriv(Falt(fm, 2), "na");
    Skriv(Falt(fm, 17), "*");
    Klicka(fm, "bnSok");
    QCOMPARE(Listan(fm, 1), QStringList({"Nano Letters", "Nature"}));
    QCOMPARE(fm.Tag(), 2);
    QCOMPARE(fm.AktuellNyckel, QString("3"));
    QCOMPARE(Falt(fm, 2)->text(), QString("Nano Letters"));
    QVERIFY(!fm.PageControl1->isHidden());
    for (QAction *a : {fm.acNy, fm.acTaBort, fm.acSpara}) QVERIFY(a->isEnabled());
    QVERIFY(!fm.acSok->isEnabled());
    QCOMPARE(Sokvarden[2], QString("na"));
    QCOMPARE(Sokvarden[17], QString("*"));

    // The values are kept for the next search, in any register window.
    TsRegister annat;
    annat.show();
    Klicka(annat, "bnSokForm");
    QCOMPARE(Falt(annat, 2)->text(), QString("na"));
    Skriv(Falt(annat, 2), "zz");
    Klicka(annat, "bnSok");
    QCOMPARE(Listan(annat, 0), QStringList{""});
    QCOMPARE(annat.AktuellNyckel, QString("3"));
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegister::sokformularFragarAldrig()
{
    LaggTill(1, Tidskrift("1", "Nature"));
    TsRegister fm;
    fm.show();
    Klicka(fm, "bnSokForm");
    Skriv(Falt(fm, TsPris), "inget pris");
    Skriv(Falt(fm, 1), "x");
    QTest::keyClick(Falt(fm, 1), Qt::Key_Return);
    QVERIFY(fm.Andrad);
    QVERIFY(!fm.Lagra());
    QVERIFY(fm.TestAndrad());
    Skriv(Falt(fm, 2), "Nat");
    QVERIFY(fm.close());
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(Nycklar(1), QStringList{"1"});
    QCOMPARE(Varde(1, "1", TsPris), QString("100"));
}

void TestRegister::navigera_data()
{
    QTest::addColumn<QStringList>("knappar");
    QTest::addColumn<QString>("namn");
    QTest::newRow("next") << QStringList{"tbNext"} << "Beta";
    QTest::newRow("last") << QStringList{"tbLast"} << "Gamma";
    QTest::newRow("last, previous") << QStringList{"tbLast", "tbPrev"} << "Delta";
    QTest::newRow("next on the last row stays") << QStringList{"tbLast", "tbNext"} << "Gamma";
    QTest::newRow("previous on the first row stays") << QStringList{"tbPrev"} << "Alfa";
    QTest::newRow("last, first") << QStringList{"tbLast", "tbFirst"} << "Alfa";
}

void TestRegister::navigera()
{
    QFETCH(QStringList, knappar);
    QFETCH(QString, namn);
    LaggTill(5, Amne("1", "Alfa"));
    LaggTill(5, Amne("2", "Gamma"));
    LaggTill(5, Amne("3", "Beta"));
    LaggTill(5, Amne("4", "Delta"));
    AmRegister fm;
    fm.show();
    QCOMPARE(Falt(fm, 2)->text(), QString("Alfa"));
    for (const QString &knapp : knappar) Klicka(fm, qPrintable(knapp));
    QCOMPARE(Falt(fm, 2)->text(), namn);
    QCOMPARE(fm.sgLista->cell(1, fm.sgLista->rad()), namn);
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegister::navigeringstangenter()
{
    LaggTill(5, Amne("1", "Alfa"));
    LaggTill(5, Amne("2", "Beta"));
    LaggTill(5, Amne("3", "Gamma"));
    AmRegister fm;
    fm.show();
    QTest::keyClick(Falt(fm, 3), Qt::Key_PageDown);
    QCOMPARE(Falt(fm, 2)->text(), QString("Beta"));
    QTest::keyClick(Falt(fm, 3), Qt::Key_End);
    QCOMPARE(Falt(fm, 2)->text(), QString("Gamma"));
    QTest::keyClick(fm.edSok, Qt::Key_Up);
    QCOMPARE(Falt(fm, 2)->text(), QString("Beta"));
    // A lone star in the search box keeps its keys.
    fm.edSok->setText("*");
    QTest::keyClick(fm.edSok, Qt::Key_Home);
    QTest::keyClick(fm.edSok, Qt::Key_F7);
    QCOMPARE(Falt(fm, 2)->text(), QString("Beta"));
    fm.edSok->setText("*b");
    QTest::keyClick(fm.edSok, Qt::Key_F7);
    QCOMPARE(Falt(fm, 2)->text(), QString("Alfa"));
}

void TestRegister::listklickFragarForst_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<QString>("sparatNamn");
    QTest::addColumn<QString>("visat");
    QTest::newRow("No discards the change") << int(ID_NO) << "Alfa" << "Beta";
    QTest::newRow("Yes saves, then moves") << int(ID_YES) << "Alfa Nova" << "Beta";
}

void TestRegister::listklickFragarForst()
{
    QFETCH(int, svar);
    QFETCH(QString, sparatNamn);
    QFETCH(QString, visat);
    LaggTill(5, Amne("1", "Alfa"));
    LaggTill(5, Amne("2", "Beta"));
    AmRegister fm;
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    Skriv(Falt(fm, 2), "Alfa Nova");
    logg->svar = {svar};
    KlickaRad(fm.sgLista, 2);
    QCOMPARE(Texter(*logg), QStringList{Ruta(70)});
    QCOMPARE(logg->rutor[0].flaggor, MB_ICONQUESTION + MB_YESNO);
    QCOMPARE(Varde(5, "1", 2), sparatNamn);
    QCOMPARE(Falt(fm, 2)->text(), visat);
    QVERIFY(!fm.Andrad);
}

void TestRegister::taBort_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<QString>("sok");
    QTest::addColumn<QStringList>("nycklar");
    QTest::addColumn<QString>("visat");
    QTest::newRow("No keeps it") << int(ID_NO) << "" << QStringList{"1", "2", "3"} << "Beta";
    QTest::newRow("Yes deletes; the list shows the first") << int(ID_YES) << "" << QStringList{"1", "3"} << "Alfa";
    QTest::newRow("Yes, with a search that then lists nothing") << int(ID_YES) << "Be" << QStringList{"1", "3"}
                                                                  << "Alfa";
}

void TestRegister::taBort()
{
    QFETCH(int, svar);
    QFETCH(QString, sok);
    QFETCH(QStringList, nycklar);
    QFETCH(QString, visat);
    LaggTill(1, Tidskrift("1", "Alfa"));
    LaggTill(1, Tidskrift("2", "Beta"));
    LaggTill(1, Tidskrift("3", "Gamma"));
    LaggTillLank(6, "2", "MED");
    LaggTillLank(6, "3", "MED");
    LaggTillLank(8, "2", "1", "Anmärkning");
    TsRegister fm;
    fm.show();
    Skriv(fm.edSok, "Beta");
    Skriv(fm.edSok, sok);
    fm.AktuellNyckel = "2";
    fm.LaesPost();

    logg->svar = {svar};
    Klicka(fm, "bnTaBort");
    QCOMPARE(Texter(*logg), QStringList{Ruta(85)});
    QCOMPARE(logg->rutor[0].flaggor, MB_ICONQUESTION + MB_YESNO);
    QCOMPARE(Nycklar(1), nycklar);
    QCOMPARE(Falt(fm, 2)->text(), visat);
    QCOMPARE(fm.focusWidget(), fm.edSok);
    QCOMPARE(Amnen("3"), QStringList{"MED"});
    if (svar == ID_NO) {
        QVERIFY(fm.kopplade.isEmpty());
        return;
    }
    QVERIFY(Amnen("2").isEmpty());
    QVERIFY(VisaAnmarkning("2").isEmpty());
    QCOMPARE(fm.kopplade, QList<QStringList>{(QStringList{"5", "2", ""})});
    QVERIFY(!fm.Andrad);
}

// A record being typed is only dropped; the stored one the table stood on stays.
void TestRegister::taBortUnderNyPost()
{
    LaggTill(1, Tidskrift("1", "Alfa"));
    LaggTill(1, Tidskrift("2", "Beta"));
    LaggTillLank(8, "2", "1", "Anmärkning");
    TsRegister fm;
    fm.show();
    Skriv(fm.edSok, "Beta");
    Klicka(fm, "bnNy");
    Skriv(Falt(fm, 1), "9");
    Skriv(Falt(fm, 2), "Ny");
    logg->svar = {ID_YES};
    Klicka(fm, "bnTaBort");
    QCOMPARE(Texter(*logg), QStringList{Ruta(85)});
    QCOMPARE(Nycklar(1), QStringList({"1", "2"}));
    QCOMPARE(VisaAnmarkning("2"), QStringList{"Anmärkning"});
    QCOMPARE(fm.Tag(), 2);
    QCOMPARE(Falt(fm, 2)->text(), QString("Beta"));
    QVERIFY(!fm.acNastaId->isEnabled());
    QVERIFY(fm.kopplade.isEmpty());
}

void TestRegister::stangMedAndringar_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<QString>("pris");
    QTest::addColumn<bool>("stangd");
    QTest::addColumn<QList<int>>("rutor");
    QTest::addColumn<QString>("titel");
    QTest::newRow("No discards") << int(ID_NO) << "100" << true << QList<int>{70} << "Alfa";
    QTest::newRow("Yes saves") << int(ID_YES) << "100" << true << QList<int>{70} << "Omega";
    QTest::newRow("Yes with an invalid field stays open")
        << int(ID_YES) << "" << false << QList<int>{70, 77} << "Alfa";
}

void TestRegister::stangMedAndringar()
{
    QFETCH(int, svar);
    QFETCH(QString, pris);
    QFETCH(bool, stangd);
    QFETCH(QList<int>, rutor);
    QFETCH(QString, titel);
    LaggTill(1, Tidskrift("1", "Alfa"));
    TsRegister fm;
    fm.show();
    Skriv(Falt(fm, 2), "Omega");
    Skriv(Falt(fm, TsPris), pris);
    logg->svar = {svar};
    fm.sgLista->sattKolumnbredd(1, 222);
    QCOMPARE(fm.close(), stangd);
    QStringList texter;
    for (int t : rutor) texter << Ruta(t);
    QCOMPARE(Texter(*logg), texter);
    QCOMPARE(Varde(1, "1", 2), titel);
    QCOMPARE(fm.isVisible(), !stangd);
    if (!stangd) {
        QVERIFY(fm.Andrad);
        QCOMPARE(Falt(fm, 2)->text(), QString("Omega"));
        QCOMPARE(fm.focusWidget(), Falt(fm, TsPris));
    }
    TGridpos bredder{};
    QVERIFY(LasSkrivGridpos(0, 1, bredder));
    QCOMPARE(bredder[2], 222);
}

void TestRegister::enterOchLamnaFalt()
{
    LaggTill(1, Tidskrift("1", "Alfa"));
    TsRegister fm;
    fm.show();
    fm.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fm));

    Falt(fm, 2)->setFocus();
    QTest::keyClick(Falt(fm, 2), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Falt(fm, 3));
    // The last field moves on to field 1.
    Falt(fm, 20)->setFocus();
    QTest::keyClick(Falt(fm, 20), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Falt(fm, 1));
    QVERIFY(logg->rutor.isEmpty());

    Skriv(Falt(fm, TsPris), "x");
    Falt(fm, TsPris)->setFocus();
    QTest::keyClick(Falt(fm, TsPris), Qt::Key_Return);
    QCOMPARE(Texter(*logg), QStringList{Ruta(77)});
    QCOMPARE(QApplication::focusWidget(), Falt(fm, TsPris));
    // The Enter that closed the message box is not taken for a new one.
    QTest::keyClick(Falt(fm, TsPris), Qt::Key_Return);
    QCOMPARE(logg->rutor.size(), 1);
    QTest::keyClick(Falt(fm, TsPris), Qt::Key_Return);
    QCOMPARE(logg->rutor.size(), 2);

    // Leaving for another field checks and takes the focus back; the search box does not.
    Falt(fm, TsManad)->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(logg->rutor.size(), 3);
    QCOMPARE(QApplication::focusWidget(), Falt(fm, TsPris));
    fm.edSok->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(logg->rutor.size(), 3);
    QCOMPARE(QApplication::focusWidget(), fm.edSok);
    QVERIFY(HarPlattRam(Falt(fm, TsPris)) == false);
}

void TestRegister::ordning_data()
{
    QTest::addColumn<QString>("val");
    QTest::addColumn<int>("ordning");
    QTest::addColumn<int>("text");
    QTest::addColumn<QStringList>("koder");
    QTest::newRow("id order") << "puOrdningIdNr" << 0 << 115 << QStringList{"1", "2", "3"};
    QTest::newRow("name order") << "puOrdningNamn" << 1 << 122 << QStringList{"3", "1", "2"};
}

void TestRegister::ordning()
{
    QFETCH(QString, val);
    QFETCH(int, ordning);
    QFETCH(int, text);
    QFETCH(QStringList, koder);
    LaggTill(5, Amne("1", "Beta"));
    LaggTill(5, Amne("2", "Gamma"));
    LaggTill(5, Amne("3", "Alfa"));
    AmRegister fm;
    fm.show();
    Listordning[5] = 1 - ordning;
    Skriv(fm.edSok, "G");
    Hitta<QAction>(fm, val)->trigger();
    QCOMPARE(Listordning[5], ordning);
    QVERIFY(fm.edSok->text().isEmpty());
    QCOMPARE(Listan(fm, 0), koder);
    QCOMPARE(fm.tbOrdning->toolTip(), HamtaText(631) + "=" + HamtaText(text));
    QCOMPARE(fm.tbOrdning->statusTip(), HamtaText(631));
    // The order lasts for the run: a new window lists the same way.
    AmRegister nasta;
    QCOMPARE(Listan(nasta, 0), koder);
}

void TestRegister::mallbyte()
{
    TSkarmmall mall;
    QVERIFY(LasSkrivSkarmmall(0, 5, 3, mall));
    mall.Falt[2].Top = 200;
    mall.Etikett[2].Top = 200;
    QVERIFY(LasSkrivSkarmmall(1, 5, 3, mall));
    LaggTill(5, Amne("1", "Alfa"));
    AmRegister fm;
    fm.show();
    Skriv(Falt(fm, 3), "ändrad");
    const int fore = Falt(fm, 2)->y();
    Hitta<QAction>(fm, "Mall3")->trigger();
    QCOMPARE(Hitta<QAction>(fm, "Mall3")->text(), HamtaText(565) + " 3");
    QCOMPARE(Falt(fm, 2)->y(), 240);
    QVERIFY(fore != 240);
    QCOMPARE(fm.PageControl1->y(), fm.sgLista->parentWidget()->y());
    QVERIFY(fm.PageControl1->y() >= 240 + Falt(fm, 2)->height() + 24);
    QCOMPARE(fm.windowTitle(), HamtaText(681));
    // The window keeps its record and state.
    QCOMPARE(fm.Tag(), 2);
    QCOMPARE(Falt(fm, 3)->text(), QString("ändrad"));
    QVERIFY(LasSkrivComLok(0));
    QCOMPARE(ComLok.Skarmmall[5], 3);
}

void TestRegister::expandera()
{
    TsRegister fm;
    fm.show();
    const int hojd = fm.PageControl1->height();
    const int lista = fm.pnLista->y();
    QVERIFY(hojd < 190);
    Klicka(fm, "bnExpand");
    QCOMPARE(fm.PageControl1->height(), hojd + 100);
    QCOMPARE(fm.pnLista->y(), lista + 100);
    Klicka(fm, "bnExpand");
    QCOMPARE(fm.PageControl1->height(), hojd);
    QCOMPARE(fm.pnLista->y(), lista);
}

void TestRegister::kopieraOchKlistra()
{
    LaggTill(5, Amne("1", "Alfa"));
    AmRegister fm;
    fm.show();
    QVERIFY(!fm.acPast->isEnabled());
    Falt(fm, 2)->setFocus();
    Klicka(fm, "bnKopiera");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Alfa"));
    QVERIFY(fm.acPast->isEnabled());
    Falt(fm, 3)->setFocus();
    Klicka(fm, "bnPast");
    QCOMPARE(Falt(fm, 3)->text(), QString("Alfa"));
    QVERIFY(fm.Andrad);
    // Only field edits are copied from.
    QGuiApplication::clipboard()->setText("annat");
    fm.edSok->setFocus();
    Klicka(fm, "bnKopiera");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("annat"));
}

void TestRegister::skrivUtSoklista()
{
    LaggTill(5, Amne("1", "Alfa"));
    LaggTill(5, Amne("2", "Beta"));
    TfmPrtScr prt;
    AmRegister fm;
    fm.show();
    const QString fil = ut.filePath("soklista.txt");
    QStringList rubrik;
    SattDialogKorare([&](QDialog &d) {
        auto *f = qobject_cast<TfmPrtScr *>(&d);
        if (!f) return int(QDialog::Rejected);
        for (int i = 0; i < f->liLista->count(); ++i) rubrik << f->liLista->item(i)->text();
        TextFilNamn = fil;
        f->FormActivate();
        f->bnUtskriftClick(f->acFil);
        return int(QDialog::Accepted);
    });
    fm.meSokLista->trigger();
    QCOMPARE(rubrik, QStringList({HamtaText(782).toUpper(), QString(72, '_')}));
    QVERIFY(prt.Grid == nullptr);
    QFile f(fil);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(text.contains(HamtaText(782).toUpper()));
    QVERIFY(text.contains("Alfa"));
    QVERIFY(text.contains("Beta"));
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegister::skarmkopia()
{
    LaggTill(5, Amne("1", "Alfa"));
    AmRegister fm;
    fm.show();
    PdfFil = ut.filePath("skarm.pdf");
    fm.meSkarmKopia->trigger();
    QFile pdf(PdfFil);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    QVERIFY(logg->rutor.isEmpty());
}

void TestRegister::iHuvudfonstret()
{
    LaggTill(5, Amne("1", "Alfa"));
    LaggTill(5, Amne("2", "Beta"));
    TMainForm huvud;
    huvud.show();
    QVERIFY(QTest::qWaitForWindowExposed(&huvud));
    huvud.KopplaBarnfonster("fmRegAm", [] { return new AmRegister; });
    huvud.OppnaBarnfonster("fmRegAm");
    QCOMPARE(huvud.MDIRam->subWindowList().size(), 1);
    QMdiSubWindow *barn = huvud.MDIRam->subWindowList().first();
    auto *fm = dynamic_cast<AmRegister *>(barn->widget());
    QVERIFY(fm);
    QCOMPARE(barn->widget()->objectName(), QString("fmRegAm"));
    QCOMPARE(huvud.tcFonster->tabText(0), HamtaText(681));
    QCOMPARE(Falt(*fm, 2)->text(), QString("Alfa"));
    QCOMPARE(barn->pos(), QPoint(0, 0));

    Skriv(fm->edSok, "Beta");
    QCOMPARE(fm->AktuellNyckel, QString("2"));
    Skriv(Falt(*fm, 2), "Beta Nova");

    logg->svar = {ID_YES};
    Skriv(Falt(*fm, 1), "");
    barn->close();
    QCOMPARE(Texter(*logg), QStringList({Ruta(70), Ruta(77)}));
    QCOMPARE(huvud.MDIRam->subWindowList().size(), 1);
    QCOMPARE(huvud.tcFonster->count(), 1);

    logg->svar = {ID_NO};
    Hitta<QToolButton>(*fm, "bnStang")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(huvud.MDIRam->subWindowList().size(), 0);
    QCOMPARE(huvud.tcFonster->count(), 0);
    QVERIFY(Fonsterram.lista.isEmpty());
    QCOMPARE(Varde(5, "2", 2), QString("Beta"));
}

void TestRegister::ryms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("expanderad");
    QTest::addColumn<bool>("hojdenRyms");
    QTest::newRow("journal register with tabs") << "fmRegTs" << false << true;
    QTest::newRow("journal register, tabs expanded: the area scrolls down")
        << "fmRegTs" << true << false;
    QTest::newRow("subject register without tabs") << "fmRegAm" << false << true;
}

// In the main window: every tool button in the row, none behind the tool
// bar's extension, and the window's bottom inside the area (its list gives
// up rows for it) unless its tabs and a row of the list are taller; what the
// area cannot show is reached with its scroll bars.
void TestRegister::ryms()
{
    QFETCH(QString, form);
    QFETCH(bool, expanderad);
    QFETCH(bool, hojdenRyms);
    TMainForm huvud;
    huvud.show();
    QVERIFY(QTest::qWaitForWindowExposed(&huvud));
    huvud.KopplaBarnfonster("fmRegTs", [] { return new TsRegister; });
    huvud.KopplaBarnfonster("fmRegAm", [] { return new AmRegister; });
    huvud.OppnaBarnfonster(form);
    QMdiSubWindow *barn = huvud.MDIRam->subWindowList().first();
    auto *fm = qobject_cast<TfmRegister *>(barn->widget());
    QVERIFY(fm);
    if (expanderad) Klicka(*fm, "bnExpand");
    QCoreApplication::processEvents();
    const auto *utokning = fm->ToolBar1->findChild<QToolButton *>("qt_toolbar_ext_button");
    QVERIFY(utokning);
    QVERIFY(!utokning->isVisible());
    for (QToolButton *b : fm->ToolBar1->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (b == utokning) continue;
        QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
        QVERIFY(fm->ToolBar1->rect().contains(b->geometry()));
    }
    const QWidget *yta = huvud.MDIRam->viewport();
    QCOMPARE(barn->pos(), QPoint(0, 0));
    QCOMPARE(barn->height() <= yta->height(), hojdenRyms);
    QCOMPARE(huvud.MDIRam->verticalScrollBar()->maximum(), std::max(0, barn->height() - yta->height()));
    QCOMPARE(huvud.MDIRam->horizontalScrollBar()->maximum(), std::max(0, barn->width() - yta->width()));
    QVERIFY(fm->sgLista->parentWidget()->geometry().bottom() < fm->height());
    QVERIFY(fm->sgLista->height() > fm->sgLista->horizontalHeader()->height());
}

void TestRegister::borttagenAvAnnanArbetsstation_data()
{
    QTest::addColumn<bool>("taBort");
    QTest::newRow("save: reported, nothing written") << false;
    QTest::newRow("delete: no neighbour goes instead") << true;
}

// The other station removes the record between our read and our save; the
// table then stands on its neighbour, which must stay as it is.
void TestRegister::borttagenAvAnnanArbetsstation()
{
    QFETCH(bool, taBort);
    inst->sattArbetsstation(1);
    LaggTill(1, Tidskrift("1", "Alfa"));
    LaggTill(1, Tidskrift("2", "Beta"));
    LaggTill(1, Tidskrift("3", "Gamma"));
    TsRegister fm;
    fm.show();
    Skriv(fm.edSok, "Beta");
    QCOMPARE(fm.AktuellNyckel, QString("2"));
    Skriv(Falt(fm, 2), "Beta Nova");

    QCOMPARE(AnnanArbetsstation({"1", "tabort", "2"}), QByteArray("KLAR 1"));
    if (taBort) {
        logg->svar = {ID_YES};
        Klicka(fm, "bnTaBort");
        QCOMPARE(Texter(*logg), QStringList{Ruta(85)});
    } else {
        QVERIFY(!fm.Lagra());
        QCOMPARE(Texter(*logg), QStringList{" Posten har tagits bort av en annan arbetsstation."});
        QVERIFY(fm.Andrad);
    }
    QCOMPARE(Nycklar(1), QStringList({"1", "3"}));
    QCOMPARE(Varde(1, "1", 2), QString("Alfa"));
    QCOMPARE(Varde(1, "3", 2), QString("Gamma"));
    QVERIFY(!QFile::exists(SparrfilNamn(1)));
}

void TestRegister::idTagetAvAnnanArbetsstation_data()
{
    QTest::addColumn<bool>("ny");
    QTest::newRow("a new record") << true;
    QTest::newRow("an id change") << false;
}

// The id was free when the field was checked; under the lock it is not.
void TestRegister::idTagetAvAnnanArbetsstation()
{
    QFETCH(bool, ny);
    inst->sattArbetsstation(1);
    LaggTill(1, Tidskrift("1", "Alfa"));
    LaggTill(1, Tidskrift("2", "Beta"));
    TsRegister fm;
    fm.show();
    Skriv(fm.edSok, "Beta");
    if (ny) {
        Klicka(fm, "bnNy");
        const TPost post = Tidskrift("5", "Egen");
        for (int k = 1; k <= 25; ++k)
            if (!post[k].isEmpty()) Skriv(Falt(fm, k), post[k]);
    } else {
        Skriv(Falt(fm, 1), "5");
    }
    QVERIFY(!fm.KontrollFalt(1));

    // The other station holds the lock and adds the id while this save
    // waits for the lock, after its own field checks.
    QProcess annan;
    QVERIFY(StartaAnnan(annan, {"1", "ny", "5", "Annan"}));
    QTimer::singleShot(0, &annan, [&annan] { annan.write("\n"); });
    QVERIFY(!fm.Lagra());
    // It may have ended while this station waited for the lock.
    QVERIFY(VantaPaAvslut(annan, 30000));
    QCOMPARE(annan.readAllStandardOutput().trimmed(), QByteArray("KLAR 1"));
    QCOMPARE(UtomSparrfraga(*logg), QStringList{Ruta(84)});
    QCOMPARE(fm.focusWidget(), Falt(fm, 1));
    QCOMPARE(Nycklar(1), QStringList({"1", "2", "5"}));
    QCOMPARE(Varde(1, "5", 2), QString("Annan"));
    QCOMPARE(Varde(1, "2", 2), QString("Beta"));
    QCOMPARE(fm.Tag(), ny ? 1 : 2);
    QVERIFY(fm.kopplade.isEmpty());
    QVERIFY(!QFile::exists(SparrfilNamn(1)));
}

// Both stations save the same record: it is found by its key, the later save wins.
void TestRegister::sammaPostFranTvaArbetsstationer()
{
    inst->sattArbetsstation(1);
    LaggTill(1, Tidskrift("1", "Alfa"));
    LaggTill(1, Tidskrift("2", "Beta"));
    TsRegister fm;
    fm.show();
    Skriv(fm.edSok, "Beta");
    Skriv(Falt(fm, 2), "Vår");
    QCOMPARE(AnnanArbetsstation({"1", "andra", "2", "Deras"}), QByteArray("KLAR 1"));
    QVERIFY(fm.Lagra());
    QVERIFY(logg->rutor.isEmpty());
    QCOMPARE(Nycklar(1), QStringList({"1", "2"}));
    QCOMPARE(Varde(1, "2", 2), QString("Vår"));
    QCOMPARE(Varde(1, "1", 2), QString("Alfa"));
}

QTEST_MAIN(TestRegister)
#include "tst_register.moc"

/*
 * Tests circulation routing. Part checks PackaCirkPost and PackaUppCirkPost, which convert a
 * routing item to and from a fixed-width string. Part checks ByggCirkulationslista, which replaces
 * a list with a journal's present readers and responsible persons placed on numbered lists in a
 * fixed order, and RaknaPaCirkLista, which counts readers per list. init adds a fixed set of
 * persons, and SattKopplingar maps journal and person slots to record fields. Each ordning row
 * adds journal "7", plus journal "8" whose rows must never appear. One test builds 50 random
 * journals per seed and checks only invariants. cleanup clears the slot maps and the global
 * AktuellPost.
 */
#include "core/data/dbanrop.h"
#include "core/data/tabellmotor.h"
#include "core/serials/cirkulationsordning.h"
#include "core/settings/deffiler.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QDate>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <algorithm>

namespace {

// The slots map to fields of this test's own, not the factory's. Journal: slot
// 4 (lists) in F5, slot 5 (department) in F6. Person: slot 1 display in F3,
// slot 2 title in F4, slot 3 department in F5, slot 5 group in F6, slot 6 on
// leave until in F7.
void SattKopplingar()
{
    // The maps are emptied before filling, so no slot mapped by an earlier test remains.
    KopplingTs = {};
    KopplingTs[4] = fTsReg::F5;
    KopplingTs[5] = fTsReg::F6;
    KopplingPs = {};
    KopplingPs[1] = fPsReg::F3;
    KopplingPs[2] = fPsReg::F4;
    KopplingPs[3] = fPsReg::F5;
    KopplingPs[5] = fPsReg::F6;
    KopplingPs[6] = fPsReg::F7;
}

void LaggTillPerson(const QString &id, const QString &visning, const QString &titel = {},
                    const QString &avdelning = {}, const QString &grupp = {}, const QString &ledig = {})
{
    // Unset fields stay empty, so a person has no title, department, group or leave unless given
    // one.
    LaggTill(Person{.PsId = id, .Namn = "Namn " + id, .F3 = visning, .F4 = titel, .F5 = avdelning, .F6 = grupp,
                    .F7 = ledig});
}

void LaggTillTidskrift(const QString &tsId, const QString &listor, const QString &avdelning)
{
    LaggTill(Tidskrift{.TsId = tsId, .Titel = "Tidskrift " + tsId, .F5 = listor, .F6 = avdelning});
}

// A circulation row "id,list,head,position" and the responsible persons, in order.
void LaggTillRader(const QString &tsId, const QStringList &cirk, const QStringList &ansvariga)
{
    // Row "ANNA,1" gives list 1 with no head mark or position. f.value returns empty for missing
    // columns, and only the id is required.
    for (const QString &rad : cirk) {
        const QStringList f = rad.split(',');
        LaggTill(Cirkulation{.PsId = f[0], .TsId = tsId, .ListNr = f.value(1), .Markering = f.value(2),
                             .Position = f.value(3)});
    }
    for (int i = 0; i < ansvariga.size(); ++i)
        LaggTill(Ansvarig{.TsId = tsId, .SekvNr = QString::number(i + 1), .PsId = ansvariga[i]});
}

// A whole routing item from its fields.
QString Post(int lista, int kod, char typ, const QString &grupp, int sekundar, const QString &visning,
             int markKod, const QString &id, const QString &mark)
{
    return PackaCirkPost({lista, kod, QChar::fromLatin1(typ), grupp, sekundar, visning, markKod, id, mark});
}

QStringList Falt(const TCirkPost &p)
{
    // Listing the fields as strings lets a failed QCOMPARE show which field differs.
    return {QString::number(p.lista), QString::number(p.kod), p.typ, p.grupp, QString::number(p.sekundar),
            p.visning, QString::number(p.markKod), p.psId, p.markering};
}

// A reader without group value, secondary code 60.
QString Las(int lista, int kod, const QString &visning, int markKod, const QString &id, const QString &mark = {})
{
    return Post(lista, kod, 'N', {}, 60, visning, markKod, id, mark);
}

QString AnsvarigPost(int lista, const QString &visning, const QString &id)
{
    // A responsible person: type 'A', code 0, secondary 60, mark code 0 and mark "*".
    return Post(lista, 0, 'A', {}, 60, visning, 0, id, "*");
}

// Reads the journal first, as the callers do.
QStringList Bygg(const QString &tsId)
{
    TPost ts;
    SokPost(tbTsReg, ixPrimar, tsId, ts);
    // Pre-filling proves that ByggCirkulationslista replaces the list instead of appending to it.
    QStringList lista{"gammal rad"};
    ByggCirkulationslista(tsId, ts, lista);
    return lista;
}

}  // namespace

// Needed so TCirkPost can be a QFETCH column.
Q_DECLARE_METATYPE(TCirkPost)

class TestCirkulationsordning : public QObject {
    Q_OBJECT
private slots:
    void packaCirkPost_data();
    void packaCirkPost();
    void packaUppCirkPost_data();
    void packaUppCirkPost();
    void init();
    void cleanup();
    void ordning_data();
    void ordning();
    void tomtEllerFelaktigtAntalListor_data();
    void tomtEllerFelaktigtAntalListor();
    void fleraListorAnTvaSiffrorRymmer();
    void raknaPaCirkLista_data();
    void raknaPaCirkLista();
    void genereradeTidskrifter_data();
    void genereradeTidskrifter();
    void kandaPersoner_data();
    void kandaPersoner();

private:
    std::unique_ptr<TestInstallation> inst;
};

// From the rows, the columns are: list 2, code 2, type 1, group 10, secondary 2, display 13, mark
// code 2, id 15 and mark 10, making 57 characters. Numbers are zero-padded to two digits (7 gives
// "07") and capped at 99 (150 gives "99"). EjPlacerad packs as 99.
void TestCirkulationsordning::packaCirkPost_data()
{
    QTest::addColumn<TCirkPost>("post");
    QTest::addColumn<QString>("packad");
    QTest::newRow("every column in place")
        << TCirkPost{.lista = 3, .kod = 45, .typ = u'N', .grupp = "Lab", .sekundar = 45, .visning = "12 Dan",
                     .markKod = 45, .psId = "DAN", .markering = ".5"}
        << "0345NLab       4512 Dan       45DAN            .5        ";
    QTest::newRow("a responsible person not yet placed")
        << TCirkPost{.lista = EjPlacerad, .kod = 0, .typ = u'A', .sekundar = 60, .visning = "Bo B", .psId = "BO",
                     .markering = "*"}
        << "9900A          60Bo B         00BO             *         ";
    QTest::newRow("texts are cut to their columns")
        << TCirkPost{.lista = 1, .kod = 60, .typ = u'N', .grupp = "Gruppvarde12", .sekundar = 60,
                     .visning = "Visningstext123", .markKod = 60, .psId = "ABCDEFGHIJKLMNOP",
                     .markering = "Markering12"}
        << "0160NGruppvarde60Visningstext160ABCDEFGHIJKLMNOMarkering1";
    QTest::newRow("numbers above two digits stay at 99")
        << TCirkPost{.lista = 150, .kod = 100, .typ = u'C', .sekundar = 7, .markKod = 120, .psId = "X"}
        << "9999C          07             99X                        ";
}

void TestCirkulationsordning::packaCirkPost()
{
    QFETCH(TCirkPost, post);
    QFETCH(QString, packad);
    // Checks the expected string's own width first, so a row typo is not mistaken for a packing
    // error.
    QCOMPARE(packad.size(), CirkPostLangd);
    QCOMPARE(PackaCirkPost(post), packad);
}

// Unpacking keeps leading blanks and drops trailing ones. An item that ends after the id leaves
// the mark empty, and "99" reads back as EjPlacerad. An empty string gives zero numbers and a
// blank type.
void TestCirkulationsordning::packaUppCirkPost_data()
{
    QTest::addColumn<QString>("packad");
    QTest::addColumn<TCirkPost>("post");
    QTest::newRow("a whole item")
        << "0345NLab       4512 Dan       45DAN            .5        "
        << TCirkPost{.lista = 3, .kod = 45, .typ = u'N', .grupp = "Lab", .sekundar = 45, .visning = "12 Dan",
                     .markKod = 45, .psId = "DAN", .markering = ".5"};
    QTest::newRow("leading blanks stay, trailing ones go")
        << "1250C  Fys     10 7 Eva       71 EVA           #.1       "
        << TCirkPost{.lista = 12, .kod = 50, .typ = u'C', .grupp = "  Fys", .sekundar = 10, .visning = " 7 Eva",
                     .markKod = 71, .psId = " EVA", .markering = "#.1"};
    QTest::newRow("an item before its display mark")
        << "9960N          20Gun G        60GUN            "
        << TCirkPost{.lista = EjPlacerad, .kod = 60, .typ = u'N', .sekundar = 20, .visning = "Gun G",
                     .markKod = 60, .psId = "GUN"};
    QTest::newRow("an empty item") << "" << TCirkPost{.typ = u' '};
}

void TestCirkulationsordning::packaUppCirkPost()
{
    QFETCH(QString, packad);
    QFETCH(TCirkPost, post);
    QCOMPARE(Falt(PackaUppCirkPost(packad)), Falt(post));
}

void TestCirkulationsordning::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    SattKopplingar();
    const QDate idag = QDate::currentDate();
    // The cast: titles VD, D and C; departments EKO and IT; groups Fys (F1–F4 and VDFYS) and Lab
    // (L1–L6 and the 15-character id). LEDIG1–4 are on leave until tomorrow, until yesterday, with
    // a month-only value, and until today. P1–P4 test name order.
    LaggTillPerson("ANNA", "Anna A", "", "EKO");
    LaggTillPerson("BO", "Bo B", "", "IT");
    LaggTillPerson("CILLA", "Cilla C", "VD", "EKO");
    LaggTillPerson("DAN", "12 Dan", "D");
    LaggTillPerson("EVA", "13 Eva", "D");
    LaggTillPerson("FIA", "20 Fia", "D");
    LaggTillPerson("GUN", "Gun G", "C", "IT");
    LaggTillPerson("MIA", "Mia M", "", "IT");
    LaggTillPerson("NILS", "Nils N", "", "EKO");
    for (int i = 1; i <= 4; ++i) LaggTillPerson(QString("F%1").arg(i), QString("Fys %1").arg(i), "", "", "Fys");
    for (int i = 1; i <= 6; ++i) LaggTillPerson(QString("L%1").arg(i), QString("Lab %1").arg(i), "", "", "Lab");
    LaggTillPerson("VDFYS", "Vd Fys", "VD", "", "Fys");
    LaggTillPerson("LEDIG1", "Ledig 1", "", "", "", idag.addDays(1).toString("yyyyMMdd"));
    LaggTillPerson("LEDIG2", "Ledig 2", "", "", "", idag.addDays(-1).toString("yyyyMMdd"));
    LaggTillPerson("LEDIG3", "Ledig 3", "", "", "", idag.toString("yyyyMM"));
    LaggTillPerson("LEDIG4", "Ledig 4", "", "", "", idag.toString("yyyyMMdd"));
    LaggTillPerson("P1", QString::fromUtf8("Örjan Ö"));
    LaggTillPerson("P2", QString::fromUtf8("Åsa Å"));
    LaggTillPerson("P3", QString::fromUtf8("Ärlig Ä"));
    LaggTillPerson("P4", "bertil b");
    LaggTillPerson("ABCDEFGHIJKLMNO", "Femton", "", "", "Lab");
}

void TestCirkulationsordning::cleanup()
{
    inst.reset();
    KopplingTs = {};
    KopplingPs = {};
    AktuellPost = {};
}

// Columns: the journal's list count, its department, the circulation rows, the responsible ids,
// and the packed items expected in order.
void TestCirkulationsordning::ordning_data()
{
    QTest::addColumn<QString>("listor");
    QTest::addColumn<QString>("avdelning");
    QTest::addColumn<QStringList>("cirk");
    QTest::addColumn<QStringList>("ansvariga");
    QTest::addColumn<QStringList>("forvantat");

    // Two lists, with groups Lab (6) and Fys (4) kept whole: Lab fills list 1 and Fys list 2.
    QTest::newRow("groups of 6 and 4 go whole to the least loaded lists")
        << "2" << ""
        << QStringList{"F1", "F2", "F3", "F4", "L1", "L2", "L3", "L4", "L5", "L6"} << QStringList{}
        << QStringList{Post(1, 60, 'N', "Lab", 60, "Lab 1", 60, "L1", ""),
                       Post(1, 60, 'N', "Lab", 60, "Lab 2", 60, "L2", ""),
                       Post(1, 60, 'N', "Lab", 60, "Lab 3", 60, "L3", ""),
                       Post(1, 60, 'N', "Lab", 60, "Lab 4", 60, "L4", ""),
                       Post(1, 60, 'N', "Lab", 60, "Lab 5", 60, "L5", ""),
                       Post(1, 60, 'N', "Lab", 60, "Lab 6", 60, "L6", ""),
                       Post(2, 60, 'N', "Fys", 60, "Fys 1", 60, "F1", ""),
                       Post(2, 60, 'N', "Fys", 60, "Fys 2", 60, "F2", ""),
                       Post(2, 60, 'N', "Fys", 60, "Fys 3", 60, "F3", ""),
                       Post(2, 60, 'N', "Fys", 60, "Fys 4", 60, "F4", "")};

    // Six Lab readers over three lists are split two per list.
    QTest::newRow("a group over its share is split")
        << "3" << "" << QStringList{"L1", "L2", "L3", "L4", "L5", "L6"} << QStringList{}
        << QStringList{Post(1, 60, 'N', "Lab", 60, "Lab 1", 60, "L1", ""),
                       Post(1, 60, 'N', "Lab", 60, "Lab 2", 60, "L2", ""),
                       Post(2, 60, 'N', "Lab", 60, "Lab 3", 60, "L3", ""),
                       Post(2, 60, 'N', "Lab", 60, "Lab 4", 60, "L4", ""),
                       Post(3, 60, 'N', "Lab", 60, "Lab 5", 60, "L5", ""),
                       Post(3, 60, 'N', "Lab", 60, "Lab 6", 60, "L6", "")};

    // Quotas by list number left one responsible person without a list for ever.
    QTest::newRow("responsible persons round robin past a fixed low list")
        << "3" << "" << QStringList{"ANNA,1"} << QStringList{"BO", "MIA", "NILS"}
        << QStringList{Las(1, 60, "Anna A", 80, "ANNA", "#"),
                       AnsvarigPost(2, "Bo B", "BO"),
                       AnsvarigPost(2, "Nils N", "NILS"),
                       AnsvarigPost(3, "Mia M", "MIA")};

    // With 2 lists, ANNA and BO (list 3) and MIA (list 5) all share list 3 with mark "#", their
    // positions dropped. NILS at position 2 on list 1 gets code 52, mark code 72 and mark "#.2".
    // GUN, title C, goes to list 2 with secondary 20.
    QTest::newRow("every reader above the lists shares one extra list without position")
        << "2" << "" << QStringList{"ANNA,3,,1", "BO,3,,2", "MIA,5", "NILS,1,,2", "GUN"} << QStringList{}
        << QStringList{Las(1, 52, "Nils N", 72, "NILS", "#.2"),
                       Post(2, 60, 'N', "", 20, "Gun G", 60, "GUN", ""),
                       Las(3, 60, "Anna A", 80, "ANNA", "#"),
                       Las(3, 60, "Bo B", 80, "BO", "#"),
                       Las(3, 60, "Mia M", 80, "MIA", "#")};

    // Position traces on fixed lists: 3 gives code 53 and "#.3", "05" gives 55 and "#.5", 35 gives
    // code 85, mark code 99 and "#.35". Position 50 leaves code 60 and a plain "#". Free D readers
    // DAN and EVA fill list 2.
    QTest::newRow("fixed lists with positions")
        << "3" << ""
        << QStringList{"ANNA,1,,3", "BO,1,,05", "MIA,1", "NILS,1,,50", "GUN,3,,35", "CILLA,3,,10", "DAN", "EVA"}
        << QStringList{}
        << QStringList{Las(1, 53, "Anna A", 73, "ANNA", "#.3"),
                       Las(1, 55, "Bo B", 75, "BO", "#.5"),
                       Las(1, 60, "Mia M", 80, "MIA", "#"),
                       Las(1, 60, "Nils N", 80, "NILS", "#"),
                       Las(2, 20, "12 Dan", 20, "DAN", "D"),
                       Las(2, 20, "13 Eva", 20, "EVA", "D"),
                       Las(3, 60, "Cilla C", 80, "CILLA", "#"),
                       Post(3, 85, 'N', "", 20, "Gun G", 99, "GUN", "#.35")};

    // VD gives code 10 and mark "VD", and D gives code 20 and mark "D". "12 Dan" and "13 Eva" have
    // consecutive numbers and share list 2, while "20 Fia" goes to list 1.
    QTest::newRow("titles VD, D and C; consecutive D numbers share a list")
        << "2" << "" << QStringList{"CILLA", "DAN", "EVA", "FIA", "GUN"} << QStringList{}
        << QStringList{Las(1, 10, "Cilla C", 10, "CILLA", "VD"),
                       Las(1, 20, "20 Fia", 20, "FIA", "D"),
                       Post(1, 60, 'N', "", 20, "Gun G", 60, "GUN", ""),
                       Las(2, 20, "12 Dan", 20, "DAN", "D"),
                       Las(2, 20, "13 Eva", 20, "EVA", "D")};

    // In journal department EKO, the EKO readers ANNA and NILS get code 50 and mark "A". MIA's
    // position 5 gives 45 and ".5". BO's "05" sets only the secondary to 45, with mark ".05".
    QTest::newRow("department and positions 5 and 05")
        << "2" << "EKO" << QStringList{"ANNA,,,05", "BO,,,05", "MIA,,,5", "NILS"} << QStringList{}
        << QStringList{Las(1, 45, "Mia M", 45, "MIA", ".5"),
                       Post(1, 60, 'N', "", 45, "Bo B", 60, "BO", ".05"),
                       Post(2, 50, 'N', "", 45, "Anna A", 50, "ANNA", "A"),
                       Las(2, 50, "Nils N", 50, "NILS", "A")};

    // A head (C) gets secondary 10 and takes its group along. Head F1, fixed on list 2, brings F2
    // there with code 51 and "#.1". L1 leads L2 and L3 onto list 1.
    QTest::newRow("heads take their group")
        << "2" << "" << QStringList{"F1,2,C,1", "F2", "L1,,C,1", "L2", "L3", "BO"} << QStringList{}
        << QStringList{Las(1, 60, "Bo B", 60, "BO"),
                       Post(1, 60, 'N', "Lab", 10, "Lab 1", 60, "L1", "C"),
                       Post(1, 60, 'N', "Lab", 60, "Lab 2", 60, "L2", ""),
                       Post(1, 60, 'N', "Lab", 60, "Lab 3", 60, "L3", ""),
                       Post(2, 51, 'N', "Fys", 10, "Fys 1", 71, "F1", "C"),
                       Post(2, 51, 'N', "Fys", 60, "Fys 2", 80, "F2", "#.1")};

    QTest::newRow("a VD taken onto a fixed list by its head keeps its mark")
        << "2" << "" << QStringList{"F1,1,C", "VDFYS"} << QStringList{}
        << QStringList{Post(1, 60, 'N', "Fys", 10, "Fys 1", 80, "F1", "C"),
                       Post(1, 60, 'N', "Fys", 60, "Vd Fys", 10, "VDFYS", "VD")};

    // Readers on leave until today, until tomorrow, or with a month-only value are left out, as is
    // the unknown OKAND. LEDIG2, whose leave ended yesterday, stays. Responsible LEDIG1 is kept
    // despite the leave, and the unknown SAKNAS is dropped.
    QTest::newRow("persons on leave and unknown persons")
        << "1" << "" << QStringList{"LEDIG1", "LEDIG2", "LEDIG3", "LEDIG4", "OKAND"}
        << QStringList{"LEDIG1", "SAKNAS"}
        << QStringList{AnsvarigPost(1, "Ledig 1", "LEDIG1"), Las(1, 60, "Ledig 2", 60, "LEDIG2")};

    // Lower-case "bertil b" comes first, and Å, Ä, Ö follow in Swedish order.
    QTest::newRow("travel order is Swedish name order")
        << "1" << "" << QStringList{"P1", "P2", "P3", "P4"} << QStringList{}
        << QStringList{Las(1, 60, "bertil b", 60, "P4"),
                       Las(1, 60, QString::fromUtf8("Åsa Å"), 60, "P2"),
                       Las(1, 60, QString::fromUtf8("Ärlig Ä"), 60, "P3"),
                       Las(1, 60, QString::fromUtf8("Örjan Ö"), 60, "P1")};

    // No rows: the list is emptied, and "gammal rad" does not survive.
    QTest::newRow("a journal without rows") << "3" << "EKO" << QStringList{} << QStringList{} << QStringList{};
}

void TestCirkulationsordning::ordning()
{
    QFETCH(QString, listor);
    QFETCH(QString, avdelning);
    QFETCH(QStringList, cirk);
    QFETCH(QStringList, ansvariga);
    QFETCH(QStringList, forvantat);
    LaggTillTidskrift("7", listor, avdelning);
    LaggTillRader("7", cirk, ansvariga);
    // Journal 8's rows share persons with journal 7's and must not appear in its list.
    LaggTillRader("8", {"ANNA", "BO"}, {"CILLA"});

    QVERIFY(SokPost(tbTsReg, ixPrimar, "7", AktuellPost));
    const TPost fore = AktuellPost;
    QStringList lista{"gammal rad"};
    ByggCirkulationslista("7", AktuellPost, lista);
    QCOMPARE(lista, forvantat);
    // AktuellPost is passed in as the journal record and must come back unchanged.
    QCOMPARE(AktuellPost, fore);
}

// Empty, non-numeric, zero and negative counts, and a count in a slot that is not mapped, must all
// behave as no lists.
void TestCirkulationsordning::tomtEllerFelaktigtAntalListor_data()
{
    QTest::addColumn<QString>("listor");
    QTest::addColumn<bool>("mappad");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("not a number") << "x" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("negative") << "-3" << true;
    QTest::newRow("slot not mapped") << "4" << false;
}

// No lists at all: the fixed reader makes the extra list 1 and the others get list 2.
void TestCirkulationsordning::tomtEllerFelaktigtAntalListor()
{
    QFETCH(QString, listor);
    QFETCH(bool, mappad);
    // Unmapping the lists slot means the "4" written by LaggTillTidskrift is never read.
    if (!mappad) KopplingTs[4] = 0;
    LaggTillTidskrift("7", listor, "");
    LaggTillRader("7", {"ANNA,2,,1", "BO", "MIA"}, {"NILS"});
    QCOMPARE(Bygg("7"), (QStringList{Las(1, 60, "Anna A", 80, "ANNA", "#"),
                                     AnsvarigPost(2, "Nils N", "NILS"),
                                     Las(2, 60, "Bo B", 60, "BO"),
                                     Las(2, 60, "Mia M", 60, "MIA")}));

    LaggTillTidskrift("9", listor, "");
    LaggTillRader("9", {"BO", "DAN", "MIA,,,3"}, {});
    // No fixed reader, so everyone shares list 1. DAN (title D) comes first with code 20, then MIA
    // at position 3 (code 43, ".3"), then BO.
    QCOMPARE(Bygg("9"), (QStringList{Las(1, 20, "12 Dan", 20, "DAN", "D"),
                                     Las(1, 43, "Mia M", 43, "MIA", ".3"),
                                     Las(1, 60, "Bo B", 60, "BO")}));
}

// 98 lists all held by fixed readers, one reader beyond them and two free ones.
void TestCirkulationsordning::fleraListorAnTvaSiffrorRymmer()
{
    // The journal asks for 512 lists, more than MaxCirkListor.
    LaggTillTidskrift("7", "512", "");
    QStringList cirk;
    for (int l = 1; l <= MaxCirkListor; ++l) {
        // Ids X001, X002, …, padded to three digits, one fixed reader per list.
        const QString id = QString("X%1").arg(l, 3, 10, QChar(u'0'));
        LaggTillPerson(id, id);
        cirk << id + "," + QString::number(l);
    }
    cirk << "ANNA,150" << "CILLA" << "BO";
    LaggTillRader("7", cirk, {});

    const QStringList lista = Bygg("7");
    QCOMPARE(lista.size(), MaxCirkListor + 3);
    QHash<QString, int> listaFor;
    for (const QString &post : lista) {
        QCOMPARE(post.size(), CirkPostLangd);
        const TCirkPost las = PackaUppCirkPost(post);
        QVERIFY2(las.lista >= 1 && las.lista <= MaxCirkListor, qPrintable(post));
        listaFor[las.psId] = las.lista;
    }
    for (int l = 1; l <= MaxCirkListor; ++l)
        QCOMPARE(listaFor.value(QString("X%1").arg(l, 3, 10, QChar(u'0'))), l);
    // ANNA's list 150 ends on the last list, VD CILLA on list 1, and BO on list 2.
    QCOMPARE(listaFor.value("ANNA"), MaxCirkListor);
    QCOMPARE(listaFor.value("CILLA"), 1);
    QCOMPARE(listaFor.value("BO"), 2);
}

// The count for a person is the number of readers on that person's list: 7 for the Lab list, which
// holds the 15-character id, and 4 for Fys. A 16-character id is not matched by its 15-character
// prefix. Journal 8 has rows but no journal record, so it counts nothing.
void TestCirkulationsordning::raknaPaCirkLista_data()
{
    QTest::addColumn<QString>("tsId");
    QTest::addColumn<QString>("psId");
    QTest::addColumn<int>("antal");
    QTest::newRow("reader in the larger group") << "7" << "L3" << 7;
    QTest::newRow("reader in the smaller group") << "7" << "F2" << 4;
    QTest::newRow("id of 15 characters") << "7" << "ABCDEFGHIJKLMNO" << 7;
    QTest::newRow("a longer id is not the one it starts with") << "7" << "ABCDEFGHIJKLMNOP" << 0;
    QTest::newRow("person not on the journal") << "7" << "ANNA" << 0;
    QTest::newRow("journal missing") << "8" << "L3" << 0;
    QTest::newRow("a reader also responsible counts on the list of the first item") << "9" << "BO" << 2;
}

void TestCirkulationsordning::raknaPaCirkLista()
{
    QFETCH(QString, tsId);
    QFETCH(QString, psId);
    QFETCH(int, antal);
    LaggTillTidskrift("7", "2", "");
    LaggTillRader("7", {"F1", "F2", "F3", "F4", "L1", "L2", "L3", "L4", "L5", "L6", "ABCDEFGHIJKLMNO"}, {});
    LaggTillRader("8", {"L3", "L4"}, {});
    // BO is on list 2 and, as the responsible person, alone on list 3.
    LaggTillTidskrift("9", "2", "");
    LaggTillRader("9", {"ANNA,1", "BO,2", "CILLA,2"}, {"BO"});

    // A marker value shows that RaknaPaCirkLista leaves the global AktuellPost alone.
    AktuellPost[fTsReg::TsId] = "orörd";
    const QHash<QString, int> lasare = RaknaPaCirkLista(tsId);
    QCOMPARE(lasare.value(psId), antal);
    QCOMPARE(AktuellPost[fTsReg::TsId], QString("orörd"));
    // Every placed person gets an entry: 11 for journal 7, 3 for journal 9, and none for the
    // missing journal 8.
    QCOMPARE(lasare.size(), tsId == "7" ? 11 : tsId == "9" ? 3 : 0);
}

void TestCirkulationsordning::genereradeTidskrifter_data()
{
    QTest::addColumn<quint32>("fro");
    QTest::addColumn<int>("fastAndel");  // percent of readers with a list number
    QTest::addColumn<int>("ledarAndel"); // percent of group heads
    QTest::newRow("no fixed lists") << 11u << 0 << 10;
    QTest::newRow("mixed fixed lists") << 12u << 40 << 15;
    QTest::newRow("mostly fixed lists") << 13u << 80 << 15;
    QTest::newRow("many heads") << 14u << 30 << 50;
}

// Every generated journal is built to the end with every present reader and
// every responsible person placed exactly once on a real list.
void TestCirkulationsordning::genereradeTidskrifter()
{
    QFETCH(quint32, fro);
    QFETCH(int, fastAndel);
    QFETCH(int, ledarAndel);
    // Seeded per row, so a failing journal can be rebuilt from the same seed.
    QRandomGenerator slump(fro);
    auto valj = [&](const QStringList &varden) { return varden.at(slump.bounded(int(varden.size()))); };
    auto chans = [&](int procent) { return int(slump.bounded(100)) < procent; };

    const QString imorgon = QDate::currentDate().addDays(1).toString("yyyyMMdd");
    const QString igar = QDate::currentDate().addDays(-1).toString("yyyyMMdd");
    QStringList pool;
    QSet<QString> franvarande;
    for (int i = 0; i < 40; ++i) {
        const QString id = QString("S%1").arg(i, 2, 10, QChar(u'0'));
        // 10% are on leave until tomorrow (absent). Of the rest, 10% were on leave until yesterday
        // (present).
        const QString ledig = chans(10) ? imorgon : chans(10) ? igar : QString();
        if (ledig == imorgon) franvarande << id;
        // Display numbers 10 + i/2 give pairs with the same number and consecutive numbers for
        // neighbours, which is the case D readers are grouped by.
        LaggTillPerson(id, QString("%1 Namn %2").arg(10 + i / 2).arg(i), valj({"", "", "", "VD", "D", "D", "C"}),
                       valj({"EKO", "IT", ""}), valj({"", "", "Lab", "Fys", "Kem"}), ledig);
        pool << id;
    }

    for (int j = 1; j <= 50; ++j) {
        const QString tsId = QString::number(j);
        const int n = slump.bounded(7);
        // 8% of journals get an empty or non-numeric count; the rest get 0 to 6.
        const QString listor = chans(8) ? valj({"", "x"}) : QString::number(n);
        std::shuffle(pool.begin(), pool.end(), slump);
        const int antalLasare = 1 + slump.bounded(25);
        QStringList cirk;
        QStringList forvantat;
        bool fasta = false;
        for (int k = 0; k < antalLasare; ++k) {
            QString lista;
            if (chans(fastAndel)) {
                // A fixed list runs from 1 to n + 2, so it can lie above the journal's count.
                lista = QString::number(1 + slump.bounded(n + 2));
                fasta = true;
            }
            cirk << QStringList{pool[k], lista, chans(ledarAndel) ? "C" : "",
                                valj({"", "", "", "1", "2", "3", "5", "9", "05", "07", "00", "12", "35", "60"})}
                        .join(',');
            // An absent reader is expected nowhere. Responsible persons are expected even when
            // absent or repeated, matching the LEDIG1 row.
            if (!franvarande.contains(pool[k])) forvantat << "N" + pool[k];
        }
        QStringList ansvariga;
        const int antalAnsvariga = slump.bounded(4);
        for (int k = 0; k < antalAnsvariga; ++k) {
            ansvariga << pool[slump.bounded(int(pool.size()))];
            forvantat << "A" + ansvariga.last();
        }
        LaggTillRader(tsId, cirk, ansvariga);

        TPost ts{};
        ts[fTsReg::TsId] = tsId;
        ts[fTsReg::F5] = listor;
        ts[fTsReg::F6] = valj({"", "EKO", "IT"});
        QStringList lista;
        ByggCirkulationslista(tsId, ts, lista);

        const QString vad = QString("journal %1 lists '%2': %3 / %4")
                                .arg(tsId, listor, cirk.join(' '), ansvariga.join(' '));
        const int listorTal = listor.toInt();
        // Any fixed reader allows two lists beyond the count; otherwise the bound is the count,
        // and at least 1.
        const int hogsta = fasta ? listorTal + 2 : std::max(listorTal, 1);
        QStringList placerade;
        for (int i = 0; i < lista.size(); ++i) {
            const QString &post = lista[i];
            QVERIFY2(post.size() == CirkPostLangd, qPrintable(vad + " | " + post));
            const TCirkPost las = PackaUppCirkPost(post);
            QVERIFY2(las.lista >= 1 && las.lista <= hogsta, qPrintable(vad + " | " + post));
            // Items must be in non-decreasing JamforNamn order across the whole list.
            QVERIFY2(i == 0 || JamforNamn(lista[i - 1], post) <= 0, qPrintable(vad + " | " + post));
            placerade << (las.typ == u'A' ? "A" : "N") + las.psId;
        }
        placerade.sort();
        forvantat.sort();
        // Sorting both sides compares them as multisets, so each person is placed exactly once for
        // each expected entry.
        QVERIFY2(placerade == forvantat, qPrintable(vad + "\n" + lista.join('\n')));
    }
}

void TestCirkulationsordning::kandaPersoner_data()
{
    // Rows give the ids of records handed in (display value 9) and the display column expected for
    // each item.
    QTest::addColumn<QStringList>("kanda");    // ids whose records are handed in, with display value 9
    QTest::addColumn<QStringList>("visning");  // the display column of the items, in order
    QTest::newRow("none handed in: each reader is searched") << QStringList{} << QStringList{"1", "2"};
    QTest::newRow("a reader handed in is taken as it is") << QStringList{"B"} << QStringList{"1", "9"};
    QTest::newRow("an id that differs in case is searched") << QStringList{"b"} << QStringList{"1", "2"};
}

// The records handed in stand for the table; every reader searched and found is added.
void TestCirkulationsordning::kandaPersoner()
{
    QFETCH(QStringList, kanda);
    QFETCH(QStringList, visning);
    LaggTillTidskrift("7", "1", {});
    LaggTillPerson("A", "1");
    LaggTillPerson("B", "2");
    LaggTillRader("7", {"A,1,,1", "B,1,,2", "X,1,,3"}, {});
    QHash<QString, TPost> personer;
    for (const QString &id : kanda) {
        TPost p;
        p[fPsReg::PsId] = id;
        p[fPsReg::Namn] = "Namn " + id;
        p[fPsReg::F3] = "9";
        personer.insert(id, p);
    }
    TPost ts;
    QVERIFY(SokPost(tbTsReg, ixPrimar, "7", ts));
    QStringList lista;
    // Handed-in records are used as they are and matched by exact id. A. and B when not handed in,
    // are searched and added to the map; the unknown X is dropped from the list and never added.
    ByggCirkulationslista("7", ts, lista, &personer);
    QStringList visat;
    for (const QString &post : lista) visat << PackaUppCirkPost(post).visning;
    QCOMPARE(visat, visning);
    QVERIFY(personer.contains("A"));
    QVERIFY(personer.contains("B"));
    QVERIFY(!personer.contains("X"));
}

QTEST_MAIN(TestCirkulationsordning)
#include "tst_cirkulationsordning.moc"

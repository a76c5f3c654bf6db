#include "core/data/tabellkatalog.h"
#include "core/data/tabellnamn.h"

#include <QTest>

#include <vector>

namespace {

struct NamngivetFalt {
    const char *namnrymd;
    const char *namn;
    int nr;
};

struct NamngivenTabell {
    const char *namn;
    int nr;
    std::vector<NamngivetFalt> falt;
};

// Each name is written once and read back as text, so a constant whose name
// or number drifts from the catalogue fails here.
#define TABELL(tb) #tb, tb
#define FALT(ns, f) NamngivetFalt{#ns, #f, ns::f}

const std::vector<NamngivenTabell> &Namnlista()
{
    static const std::vector<NamngivenTabell> lista = {
        {TABELL(tbTsReg),
         {FALT(fTsReg, TsId), FALT(fTsReg, Titel), FALT(fTsReg, F3), FALT(fTsReg, F4),
          FALT(fTsReg, F5), FALT(fTsReg, F6), FALT(fTsReg, F7), FALT(fTsReg, F8), FALT(fTsReg, F9),
          FALT(fTsReg, F10), FALT(fTsReg, F11), FALT(fTsReg, F12), FALT(fTsReg, F13),
          FALT(fTsReg, F14), FALT(fTsReg, F15), FALT(fTsReg, F16), FALT(fTsReg, F17),
          FALT(fTsReg, F18), FALT(fTsReg, F19), FALT(fTsReg, F20), FALT(fTsReg, F21),
          FALT(fTsReg, F22), FALT(fTsReg, F23), FALT(fTsReg, F24), FALT(fTsReg, F25)}},
        {TABELL(tbPsReg),
         {FALT(fPsReg, PsId), FALT(fPsReg, Namn), FALT(fPsReg, F3), FALT(fPsReg, F4),
          FALT(fPsReg, F5), FALT(fPsReg, F6), FALT(fPsReg, F7), FALT(fPsReg, F8), FALT(fPsReg, F9),
          FALT(fPsReg, F10), FALT(fPsReg, F11), FALT(fPsReg, F12), FALT(fPsReg, F13),
          FALT(fPsReg, F14), FALT(fPsReg, F15), FALT(fPsReg, F16), FALT(fPsReg, F17),
          FALT(fPsReg, F18), FALT(fPsReg, F19), FALT(fPsReg, F20)}},
        {TABELL(tbLvReg),
         {FALT(fLvReg, LvId), FALT(fLvReg, Namn), FALT(fLvReg, F3), FALT(fLvReg, F4),
          FALT(fLvReg, F5), FALT(fLvReg, F6), FALT(fLvReg, F7), FALT(fLvReg, F8), FALT(fLvReg, F9),
          FALT(fLvReg, F10), FALT(fLvReg, F11), FALT(fLvReg, F12), FALT(fLvReg, F13),
          FALT(fLvReg, F14), FALT(fLvReg, F15), FALT(fLvReg, F16), FALT(fLvReg, F17),
          FALT(fLvReg, F18), FALT(fLvReg, F19), FALT(fLvReg, F20)}},
        {TABELL(tbGaReg),
         {FALT(fGaReg, TsId), FALT(fGaReg, Ar), FALT(fGaReg, F3), FALT(fGaReg, F4),
          FALT(fGaReg, F5), FALT(fGaReg, F6), FALT(fGaReg, F7), FALT(fGaReg, F8), FALT(fGaReg, F9),
          FALT(fGaReg, F10), FALT(fGaReg, F11), FALT(fGaReg, F12), FALT(fGaReg, F13),
          FALT(fGaReg, F14), FALT(fGaReg, F15), FALT(fGaReg, F16), FALT(fGaReg, F17),
          FALT(fGaReg, F18), FALT(fGaReg, F19), FALT(fGaReg, F20), FALT(fGaReg, F21),
          FALT(fGaReg, F22), FALT(fGaReg, F23), FALT(fGaReg, F24), FALT(fGaReg, F25)}},
        {TABELL(tbAmReg),
         {FALT(fAmReg, AmKod), FALT(fAmReg, Namn), FALT(fAmReg, F3), FALT(fAmReg, F4),
          FALT(fAmReg, F5), FALT(fAmReg, F6), FALT(fAmReg, F7), FALT(fAmReg, F8), FALT(fAmReg, F9),
          FALT(fAmReg, F10)}},
        {TABELL(tbTsAmne), {FALT(fTsAmne, TsId), FALT(fTsAmne, AmKod)}},
        {TABELL(tbTsLev), {FALT(fTsLev, TsId), FALT(fTsLev, LvId)}},
        {TABELL(tbTsAnm), {FALT(fTsAnm, TsId), FALT(fTsAnm, RadNr), FALT(fTsAnm, RadText)}},
        {TABELL(tbRetur), {FALT(fRetur, TsId), FALT(fRetur, ExNr), FALT(fRetur, Mottagare)}},
        {TABELL(tbPsTsCirk),
         {FALT(fPsTsCirk, PsId), FALT(fPsTsCirk, TsId), FALT(fPsTsCirk, ListNr),
          FALT(fPsTsCirk, Markering), FALT(fPsTsCirk, Position)}},
        {TABELL(tbPsTsDir),
         {FALT(fPsTsDir, PsId), FALT(fPsTsDir, TsId), FALT(fPsTsDir, Typ), FALT(fPsTsDir, Antal)}},
        {TABELL(tbAnKom),
         {FALT(fAnKom, TsId), FALT(fAnKom, RadNr), FALT(fAnKom, Ar), FALT(fAnKom, Volym),
          FALT(fAnKom, Nummer), FALT(fAnKom, AnkDatum), FALT(fAnKom, VolPerAr),
          FALT(fAnKom, NrPerVol), FALT(fAnKom, ExForvantade), FALT(fAnKom, ExAnkomna),
          FALT(fAnKom, ExRetur), FALT(fAnKom, Status), FALT(fAnKom, BevDatum),
          FALT(fAnKom, BevText), FALT(fAnKom, TocId)}},
        {TABELL(tbTsLan),
         {FALT(fTsLan, TsId), FALT(fTsLan, PsId), FALT(fTsLan, Hanvisning), FALT(fTsLan, LanTid),
          FALT(fTsLan, ForfDatum), FALT(fTsLan, KravDatum), FALT(fTsLan, AntalKrav),
          FALT(fTsLan, VanteDatum), FALT(fTsLan, Anmarkning), FALT(fTsLan, Aterlamnad),
          FALT(fTsLan, LantagarNamn)}},
        {TABELL(tbPrelRekl),
         {FALT(fPrelRekl, LopNr), FALT(fPrelRekl, LvId), FALT(fPrelRekl, TsId),
          FALT(fPrelRekl, Hanvisning), FALT(fPrelRekl, ForraKrav), FALT(fPrelRekl, Exemplar),
          FALT(fPrelRekl, MallNr)}},
        {TABELL(tbRekl),
         {FALT(fRekl, TsId), FALT(fRekl, Hanvisning), FALT(fRekl, LvId), FALT(fRekl, Status),
          FALT(fRekl, ReklDatum), FALT(fRekl, SandDatum)}},
        {TABELL(tbReklData),
         {FALT(fReklData, TsId), FALT(fReklData, Hanvisning), FALT(fReklData, RadNr),
          FALT(fReklData, RadText)}},
        {TABELL(PUser),
         {FALT(fPUser, Anvandare), FALT(fPUser, Losen), FALT(fPUser, Ratt0), FALT(fPUser, Ratt1),
          FALT(fPUser, Ratt2), FALT(fPUser, Ratt3), FALT(fPUser, Ratt4), FALT(fPUser, Ratt5),
          FALT(fPUser, Ratt6), FALT(fPUser, Ledig1), FALT(fPUser, Ledig2), FALT(fPUser, Ledig3)}},
        {TABELL(tbTexter), {FALT(fTexter, TextNr), FALT(fTexter, TextNamn)}},
        {TABELL(tbAnsvar), {FALT(fAnsvar, TsId), FALT(fAnsvar, SekvNr), FALT(fAnsvar, PsId)}},
        {TABELL(tbURL),
         {FALT(fURL, Agare), FALT(fURL, Id), FALT(fURL, Typ), FALT(fURL, Nr), FALT(fURL, Adress)}},
        {TABELL(tbBiblInfo),
         {FALT(fBiblInfo, Id), FALT(fBiblInfo, Arende), FALT(fBiblInfo, PublFrom),
          FALT(fBiblInfo, PublTom)}},
        {TABELL(tbBiblData),
         {FALT(fBiblData, Id), FALT(fBiblData, RadNr), FALT(fBiblData, RadText)}},
        {TABELL(tbDagAnkom), {FALT(fDagAnkom, Datum), FALT(fDagAnkom, TsId), FALT(fDagAnkom, Typ)}},
        {TABELL(tbTocInfo),
         {FALT(fTocInfo, Id), FALT(fTocInfo, Hanvisning), FALT(fTocInfo, PublFrom),
          FALT(fTocInfo, PublTom), FALT(fTocInfo, TsId), FALT(fTocInfo, Typ),
          FALT(fTocInfo, Nummer)}},
        {TABELL(tbTocData), {FALT(fTocData, Id), FALT(fTocData, RadNr), FALT(fTocData, RadText)}},
        {TABELL(tbHTML),
         {FALT(fHTML, Namn), FALT(fHTML, Version), FALT(fHTML, Sprak), FALT(fHTML, Beskrivning),
          FALT(fHTML, HtmlText)}},
        {TABELL(tbBestall),
         {FALT(fBestall, Id), FALT(fBestall, Titel), FALT(fBestall, LevText),
          FALT(fBestall, Bestallare), FALT(fBestall, Kontakt), FALT(fBestall, Telefon),
          FALT(fBestall, Epost), FALT(fBestall, LvId), FALT(fBestall, Issn), FALT(fBestall, Falt10),
          FALT(fBestall, Falt11), FALT(fBestall, Falt12), FALT(fBestall, TsId),
          FALT(fBestall, DatumFrom), FALT(fBestall, DatumTom), FALT(fBestall, Ledig16),
          FALT(fBestall, Ledig17), FALT(fBestall, EpostNr), FALT(fBestall, Anmarkning)}},
        {TABELL(tbPsLista),
         {FALT(fPsLista, PsId), FALT(fPsLista, Typ), FALT(fPsLista, Datum), FALT(fPsLista, Skickad),
          FALT(fPsLista, ListText)}},
        {TABELL(tbEpost),
         {FALT(fEpost, Id), FALT(fEpost, Amne), FALT(fEpost, SandDatum), FALT(fEpost, SandLista),
          FALT(fEpost, MeddText), FALT(fEpost, Bilagor)}},
        {TABELL(tbWVillkor),
         {FALT(fWVillkor, ListKod), FALT(fWVillkor, VillkorNr), FALT(fWVillkor, FaltPos),
          FALT(fWVillkor, Operator), FALT(fWVillkor, Varde), FALT(fWVillkor, Jamforelse),
          FALT(fWVillkor, AntalDagar)}},
        {TABELL(tbTsBest),
         {FALT(fTsBest, PsId), FALT(fTsBest, Tid), FALT(fTsBest, Falt3), FALT(fTsBest, Falt4),
          FALT(fTsBest, Falt5)}},
        {TABELL(tbLosen), {FALT(fLosen, PsId), FALT(fLosen, Losen)}},
        {TABELL(tbWebStat),
         {FALT(fWebStat, Datum), FALT(fWebStat, Raknare1), FALT(fWebStat, Raknare2),
          FALT(fWebStat, Raknare3), FALT(fWebStat, Raknare4), FALT(fWebStat, Raknare5),
          FALT(fWebStat, Raknare6), FALT(fWebStat, Raknare7), FALT(fWebStat, Raknare8),
          FALT(fWebStat, Raknare9), FALT(fWebStat, Raknare10), FALT(fWebStat, Raknare11)}},
    };
    return lista;
}

#undef TABELL
#undef FALT

// The field namespace is the component name with "f" for its "tb" prefix.
QByteArray Namnrymd(const char *komponent)
{
    QByteArray namn(komponent);
    if (namn.startsWith("tb"))
        namn.remove(0, 2);
    return "f" + namn;
}

}  // namespace

class TstTabellnamn : public QObject
{
    Q_OBJECT

private slots:
    void tabell_data();
    void tabell();
    void falt_data();
    void falt();
    void tackning_data();
    void tackning();
    void index_data();
    void index();
};

void TstTabellnamn::tabell_data()
{
    QTest::addColumn<int>("nr");
    QTest::addColumn<QByteArray>("namn");

    for (const NamngivenTabell &t : Namnlista())
        QTest::newRow(t.namn) << t.nr << QByteArray(t.namn);
}

void TstTabellnamn::tabell()
{
    QFETCH(int, nr);
    QFETCH(QByteArray, namn);
    const TabellDef *def = HamtaTabellDef(nr);
    QVERIFY2(def, "no table with this number in the catalogue");
    QCOMPARE(QByteArray(def->komponent), namn);
}

void TstTabellnamn::falt_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<QByteArray>("namnrymd");
    QTest::addColumn<int>("nr");
    QTest::addColumn<QByteArray>("namn");

    for (const NamngivenTabell &t : Namnlista())
        for (const NamngivetFalt &f : t.falt)
            QTest::addRow("%s::%s", f.namnrymd, f.namn)
                << t.nr << QByteArray(f.namnrymd) << f.nr << QByteArray(f.namn);
}

void TstTabellnamn::falt()
{
    QFETCH(int, tabell);
    QFETCH(QByteArray, namnrymd);
    QFETCH(int, nr);
    QFETCH(QByteArray, namn);
    const TabellDef *def = HamtaTabellDef(tabell);
    QVERIFY(def);
    QCOMPARE(namnrymd, Namnrymd(def->komponent));
    QVERIFY2(nr >= 1 && nr <= int(def->falt.size()), "field number outside the table");
    QCOMPARE(QByteArray(def->falt[nr - 1].namn), namn);
}

// Rows come from the catalogue, so a table or field added there without a
// name here fails.
void TstTabellnamn::tackning_data()
{
    QTest::addColumn<int>("nr");

    for (int nr = 1; nr <= AntalTabeller; ++nr)
        QTest::addRow("%d %s", nr, HamtaTabellDef(nr)->komponent) << nr;
}

void TstTabellnamn::tackning()
{
    QFETCH(int, nr);
    const TabellDef *def = HamtaTabellDef(nr);
    const NamngivenTabell *namngiven = nullptr;
    for (const NamngivenTabell &t : Namnlista()) {
        if (t.nr != nr) continue;
        QVERIFY2(!namngiven, "table named twice");
        namngiven = &t;
    }
    QVERIFY2(namngiven, "table has no name");

    std::vector<int> antal(def->falt.size() + 1, 0);
    for (const NamngivetFalt &f : namngiven->falt) {
        QVERIFY2(f.nr >= 1 && f.nr <= int(def->falt.size()),
                 QByteArray("named field outside the table: ").append(f.namn).constData());
        ++antal[f.nr];
    }
    for (int k = 1; k <= int(def->falt.size()); ++k)
        QVERIFY2(antal[k] == 1, QByteArray("field not named exactly once: ")
                                    .append(def->falt[k - 1].namn)
                                    .constData());
}

void TstTabellnamn::index_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("vantat");

    QTest::newRow("primary key has no index name") << int(tbTsReg) << int(ixPrimar) << QByteArray();
    QTest::newRow("secondary is the table's name index")
        << int(tbTsReg) << int(ixSekundar) << QByteArray("ixTitel");
    QTest::newRow("secondary on a composite key") << int(tbTsLan) << int(ixSekundar)
                                                  << QByteArray("ixPsTs");
    QTest::newRow("table without a secondary index") << int(tbAnKom) << int(ixSekundar)
                                                     << QByteArray();
}

void TstTabellnamn::index()
{
    QFETCH(int, tabell);
    QFETCH(int, index);
    QFETCH(QByteArray, vantat);
    QCOMPARE(QByteArray(IndexNamn(tabell, index)), vantat);
}

QTEST_GUILESS_MAIN(TstTabellnamn)
#include "tst_tabellnamn.moc"

/*
 * Holds the page machinery every fixed printout shares, and the helpers the printouts use. Kor
 * resets the run state, opens the output and calls the subclass's Skriv. Skriv fills liLista
 * through PNORub, Rad and FNSidKontroll, and a full page goes out through MataUtSida, which also
 * sets Avbryt on a cancel. The free functions format columns and amounts, sort and range names in
 * name-index order, list department codes and groups, and store mail texts in pslista.db;
 * TLasarraknare caches reader counts for one run.
 */
#include "reports/fastutskrift.h"

#include "core/links/lankrader.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/serials/cirkulationsordning.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <QSet>

QString Fast(const QString &text, int bredd)
{
    return VansterJustera(text, bredd, u' ');
}

QString Hoger(const QString &text, int bredd)
{
    // rightJustified does not truncate, so a number wider than `bredd` is printed whole and pushes
    // what follows to the right.
    return text.rightJustified(bredd, u' ');
}

QString Belopp(double belopp, int bredd)
{
    return Hoger(QString::number(belopp, 'f', 2), bredd);
}

QString Kol(int offset)
{
    return PositionsText(VansterMarginal + offset);
}

QString Understrykning(const QString &text)
{
    return StreckMarke + text;
}

QString Linje(int kolumn)
{
    return StreckMarke + PositionsText(kolumn);
}

void SorteraNamn(QStringList &lista)
{
    // Stable, so entries that compare equal keep their input order.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const QString &a, const QString &b) { return JamforNamn(a, b) < 0; });
}

TNamnintervall TNamnintervall::Av(const QString &fran, const QString &till)
{
    TNamnintervall r;
    // A box holding only blanks counts as empty and leaves that end open.
    if (!TrimHoger(fran).isEmpty()) r.From = Fast(fran, 25).toUpper();
    if (!TrimHoger(till).isEmpty()) r.To = Fast(till, 25).toUpper();
    return r;
}

// In the order of the name index the boxes are filled from, so a range holds
// what lies between its ends in the boxes, whatever letters a name begins with.
bool TNamnintervall::Innehaller(const QString &namn) const
{
    const QString n = Fast(namn, 25).toUpper();
    if (!From.isEmpty() && JamforNamn(n, From) < 0) return false;
    return To.isEmpty() || JamforNamn(n, To) <= 0;
}

QStringList NamnposterAv(int tabell)
{
    QStringList poster;
    OppnaTabell(tabell);
    TPost post;
    for (bool slut = ForstaPost(tabell, ixSekundar, post); !slut; slut = NastaPost(tabell, ixSekundar, post))
        poster << Fast(post[fRegister::Namn], 25) + u'\\' + post[fRegister::Id];
    return poster;
}

QStringList Avdelningskoder(int bredd, int blank, int *langst)
{
    QStringList koder;
    bool tom = false;
    // Starts at 1 so `langst` is at least 1 even when no person has a code.
    int max = 1;
    OppnaTabell(tbPsReg);
    TPost ps;
    for (bool slut = ForstaPost(tbPsReg, ixPrimar, ps); !slut; slut = NastaPost(tbPsReg, ixPrimar, ps)) {
        // Trailing blanks go after the cut, so codes that differ only beyond `bredd` become one.
        QString kod = SlotVarde(ps, KopplingPs, 4).left(bredd);
        while (kod.endsWith(u' ')) kod.chop(1);
        if (kod.isEmpty()) {
            tom = true;
            continue;
        }
        koder << kod;
        max = qMax(max, int(kod.size()));
    }
    SorteraNamn(koder);
    // After the sort equal codes are adjacent, and one of each is kept.
    koder.removeDuplicates();
    // The blank entry stands for the persons without a code and goes ahead of the sorted codes.
    if (tom) koder.prepend(QString(blank, u' '));
    if (langst) *langst = max;
    return koder;
}

QString Gruppnyckel(const QString &kod, int niva)
{
    // At level 2, "Ekonomi" and "ekonomi" both give "EK"; a code shorter than the level is padded
    // with blanks.
    return Fast(kod, niva).toUpper();
}

QStringList Avdelningsgrupper(const QStringList &koder, int niva)
{
    QStringList grupper;
    QSet<QString> sedda;
    for (const QString &kod : koder) {
        const QString nyckel = Gruppnyckel(kod, niva);
        // Only the first code with a given key makes a group, so the groups follow the codes'
        // order.
        if (sedda.contains(nyckel)) continue;
        sedda.insert(nyckel);
        grupper << nyckel;
    }
    return grupper;
}

void TaBortListrader(const QString &typ)
{
    OppnaTabell(tbPsLista);
    TaBortPoster(tbPsLista, ixSekundar, typ);
}

void SparaListrad(const QString &psId, const QString &typ, const QDate &datum, const QStringList &rader)
{
    OppnaTabell(tbPsLista);
    // The person's earlier row of this type is removed and the new one added under the same lock.
    const ProtokollSparr sparr(tbPsLista);
    TaBortPoster(tbPsLista, ixPrimar, Nyckel(psId, typ));
    TPost post;
    post[fPsLista::PsId] = psId;
    post[fPsLista::Typ] = typ;
    post[fPsLista::Datum] = datum.toString(QStringLiteral("yyyyMMdd"));
    post[fPsLista::ListText] = rader.join(QStringLiteral("\r\n"));
    LaggTillPost(tbPsLista, post);
}

QStringList Epostrader(const QStringList &sida)
{
    QStringList rader;
    for (const QString &rad : sida) {
        QString r = TextfilRad(rad);
        while (r.endsWith(u' ')) r.chop(1);
        rader << r;
    }
    return rader;
}

QStringList LasFritext(const QString &fil)
{
    const QString sokvag = HamtaKatalog(kgLokala) + fil;
    return QFile::exists(sokvag) ? LasAnsiRader(sokvag) : QStringList();
}

bool SparaFritext(const QString &fil, const QStringList &rader)
{
    return SkrivAnsiRader(HamtaKatalog(kgLokala) + fil, rader);
}

int TLasarraknare::PaLista(const QString &tsId, const QString &psId)
{
    auto it = m_paLista.constFind(tsId);
    if (it == m_paLista.cend()) it = m_paLista.insert(tsId, RaknaPaCirkLista(tsId));
    // value() gives 0 for a person whom the journal's lists do not hold.
    return it->value(psId);
}

int TLasarraknare::Alla(const QString &tsId)
{
    auto it = m_alla.constFind(tsId);
    if (it != m_alla.cend()) return *it;
    // Counted once per journal and kept for the rest of the run.
    const int antal = RaknaCirkPersoner(tsId);
    m_alla.insert(tsId, antal);
    return antal;
}

TFastUtskrift::TFastUtskrift(int typ, int rubrik) : m_typ(typ), m_rubrik(rubrik) {}

int TFastUtskrift::RadNrNu() const
{
    return RadNr;
}

int TFastUtskrift::Kor(int satt)
{
    // An earlier run's cancel does not cut this one short.
    Avbryt = false;
    m_satt = satt;
    m_sidor = 0;
    // A width of -1 matches no real width, so the first heading of the run builds its lines
    // afresh.
    m_rubrikBredd = -1;
    UtskriftSatt = satt;
    if (!StartaUtskrift(m_typ)) return -1;
    SidNr = 0;
    liLista.clear();
    if (!OppnaUtskrift(satt)) return -1;
    m_kors = true;
    // The guard clears m_kors however Skriv ends, so a heading made outside a run rebuilds its
    // lines.
    const auto klar = qScopeGuard([this] { m_kors = false; });
    const int antal = Skriv();
    // A printer job whose printout wants no sheet is closed as aborted; every other case closes in
    // the run's own mode.
    StangUtskrift(satt == UtSkrivare && !Behall() ? int(UtAvbrytJobb) : satt);
    return antal;
}

void TFastUtskrift::Standardrubrik(int titelBredd, bool sidnummer)
{
    liLista.clear();
    ++SidNr;
    for (int i = 0; i < ToppMarginal; ++i) liLista << QStringLiteral(" ");
    // All but the page number is the same on every page of a run.
    if (!m_kors || titelBredd != m_rubrikBredd) {
        m_rubrikRad = (Kol(0) + Fast(ComGlo.Namn, 31) + u' ' + Fast(HamtaText(m_rubrik), titelBredd)).left(120);
        m_datumRad = Kol(32) + VisatDatum(Idag);
        m_rubrikBredd = titelBredd;
    }
    QString rad = m_rubrikRad;
    if (sidnummer) rad += Kol(70) + QString::number(SidNr);
    liLista << rad << m_datumRad << QStringLiteral(" ");
    // The heading is the top margin, the title line, the date line and one blank line.
    RadNr = ToppMarginal + 3;
    SattRubrikSlut();
}

void TFastUtskrift::PNORub()
{
    Standardrubrik(22);
}

bool TFastUtskrift::MataUtSida()
{
    if (VisaSida) VisaSida(liLista);
    ++m_sidor;
    // NySida returning 1 means the user stopped; Avbryt then tells Skriv to end its walk.
    if (NySida(m_satt, liLista) == 1) {
        Avbryt = true;
        return false;
    }
    return true;
}

bool TFastUtskrift::FNSidKontroll(int antal)
{
    if (Epostlage) return true;
    // No break when the block fits or the page holds only its heading, so a block taller than a
    // page begins on a fresh page and runs on rather than breaking again and again.
    if (RadNr + antal <= RaderPerSida || !HarRader()) return false;
    MataUtSida();
    PNORub();
    return true;
}

void TFastUtskrift::Rad(const QString &rad)
{
    // A block longer than the page runs on under the next page's heading.
    if (!Epostlage && RadNr >= RaderPerSida && HarRader()) {
        MataUtSida();
        PNORub();
    }
    // Every line is cut to 120 characters here, whatever the caller passes.
    liLista << rad.left(120);
    ++RadNr;
}

void TFastUtskrift::SparaSomEpost(const QString &psId, const QString &typ)
{
    SparaListrad(psId, typ, Idag, Epostrader(liLista));
    // A mailed page makes no sheet: its number goes to the next printed page.
    --SidNr;
}

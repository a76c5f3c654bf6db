#include "core/formkit/funkkomp.h"

#include "core/data/dbanrop.h"
#include "core/data/tabellkatalog.h"
#include "core/data/tabellmotor.h"
#include "core/formkit/formstil.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/strangrutiner.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>

TFonsterram Fonsterram;

// ---- Search list sources

namespace {

constexpr int RaderPerOmgang = 64;  // rows one read adds: more than a view shows
constexpr int AllaRader = INT_MAX;

enum class Beslut { Lista, Hoppa, Sluta };
using Provning = std::function<Beslut(const Tabell &)>;

// One read of a list: its rows in the list's order, the bookmarks of the
// first and last of them, and whether the list ends there.
struct Omgang {
    QList<QStringList> rader;
    Bokmarke forsta, sista;
    bool slut = false;
};

// The same row: its rowid and its primary key, as the engine itself tells
// a row from one that took over its rowid.
bool SammaRad(const Bokmarke &a, const Bokmarke &b, int nyckelFalt)
{
    if (!a.giltig || !b.giltig || a.rowid != b.rowid) return false;
    for (int i = 0; i < nyckelFalt; ++i)
        if (a.rad.value(i) != b.rad.value(i)) return false;
    return true;
}

QStringList Celler(const Tabell &t, int kolumner)
{
    QStringList celler;
    celler.reserve(kolumner);
    for (int c = 0; c < kolumner; ++c) celler << t.falt(c + 1);
    return celler;
}

// The cursor on the row after bookmark `b`, or after its place when it is
// gone; false when there is none.
bool StallEfter(Tabell &t, const Bokmarke &b)
{
    t.gaTillBokmarke(b);
    if (!t.harRad() || t.eof()) return false;
    if (SammaRad(t.hamtaBokmarke(), b, t.def().nyckelFalt)) t.nasta();
    return !t.eof();
}

// The cursor on the row before bookmark `b`, or before its place when it is
// gone; false when there is none.
bool StallFore(Tabell &t, const Bokmarke &b)
{
    t.gaTillBokmarke(b);
    if (!t.harRad()) return false;
    // Gone with nothing after its place, the cursor stands on the last row,
    // which is the one before it.
    if (t.eof() && !SammaRad(t.hamtaBokmarke(), b, t.def().nyckelFalt)) return true;
    t.foregaende();
    return !t.bof();
}

}  // namespace

// The records of one table that a search list shows, in an index's order: a
// test that lists a record, passes it over or ends the list (a search), and
// where the list begins (its first record, or the nearest key). Each read
// opens a cursor of its own, apart from the shared table's current record,
// and closes it again, so no file stays open between reads.
class TListkalla {
public:
    TListkalla(int tabell, int index, Provning prova = {}, std::optional<QString> start = {})
        : m_tabell(tabell), m_index(index), m_prova(std::move(prova)), m_start(std::move(start))
    {
    }

    // Only the whole list reads backward: a search lists from its start on.
    bool bakat() const { return !m_prova; }

    Omgang franStart(int antal, int kolumner) const
    {
        const auto t = oppna(m_index);
        if (!t) return Omgang{{}, {}, {}, true};
        if (m_start) t->sokNarmast(*m_start);
        return framat(*t, antal, kolumner);
    }

    Omgang efter(const Bokmarke &b, int antal, int kolumner) const
    {
        const auto t = oppna(m_index);
        if (!t || !StallEfter(*t, b)) return Omgang{{}, {}, {}, true};
        return framat(*t, antal, kolumner);
    }

    Omgang fore(const Bokmarke &b, int antal, int kolumner) const
    {
        const auto t = oppna(m_index);
        if (!t || !StallFore(*t, b)) return Omgang{{}, {}, {}, true};
        return bakat(*t, antal, kolumner);
    }

    Omgang franSlut(int antal, int kolumner) const
    {
        const auto t = oppna(m_index);
        if (!t) return Omgang{{}, {}, {}, true};
        t->sista();
        return bakat(*t, antal, kolumner);
    }

    // The record with primary key `nyckel` and what follows it (`efterIt`),
    // and what comes before it (`foreIt`); false when it is gone.
    bool vid(const QString &nyckel, int antalFore, int antalEfter, int kolumner, Omgang &foreIt,
             Omgang &efterIt) const
    {
        const auto t = oppna(ixPrimar);
        if (!t || nyckel.isEmpty() || !t->sokNyckel(nyckel.split(NyckelSep))) return false;
        const Bokmarke post = t->hamtaBokmarke();
        t->sattIndex(QString::fromLatin1(IndexNamn(m_tabell, m_index)));
        t->gaTillBokmarke(post);
        efterIt = framat(*t, antalEfter, kolumner);
        foreIt = StallFore(*t, post) ? bakat(*t, antalFore, kolumner) : Omgang{{}, {}, {}, true};
        return true;
    }

private:
    std::unique_ptr<Tabell> oppna(int index) const
    {
        const TabellDef *def = HamtaTabellDef(m_tabell);
        if (!def) return nullptr;
        auto t = std::make_unique<Tabell>(*def);
        t->sattKatalog(HamtaKatalog(kgGlobala));
        t->sattIndex(QString::fromLatin1(IndexNamn(m_tabell, index)));
        t->oppna();
        return t;
    }

    // From the cursor's row on, until `antal` rows are listed or the list ends.
    Omgang framat(Tabell &t, int antal, int kolumner) const
    {
        Omgang o;
        while (!t.eof()) {
            const Beslut b = m_prova ? m_prova(t) : Beslut::Lista;
            if (b == Beslut::Sluta) break;
            if (b == Beslut::Lista) {
                o.rader << Celler(t, kolumner);
                o.sista = t.hamtaBokmarke();
                if (o.rader.size() == 1) o.forsta = o.sista;
                if (o.rader.size() >= antal) return o;
            }
            t.nasta();
        }
        o.slut = true;
        return o;
    }

    // From the cursor's row back, every record.
    Omgang bakat(Tabell &t, int antal, int kolumner) const
    {
        Omgang o;
        if (t.harRad()) {
            o.sista = t.hamtaBokmarke();
            while (true) {
                o.rader.prepend(Celler(t, kolumner));
                o.forsta = t.hamtaBokmarke();
                if (o.rader.size() >= antal) return o;
                t.foregaende();
                if (t.bof()) break;
            }
        }
        o.slut = true;
        return o;
    }

    int m_tabell;
    int m_index;
    Provning m_prova;
    std::optional<QString> m_start;
};

// ---- String grid

class TGridModell : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &foralder = {}) const override
    {
        return foralder.isValid() ? 0 : int(m_rader.size()) - m_fasta;
    }
    int columnCount(const QModelIndex &foralder = {}) const override
    {
        return foralder.isValid() ? 0 : m_kolumner;
    }
    QVariant data(const QModelIndex &i, int roll) const override
    {
        if (roll != Qt::DisplayRole || !i.isValid()) return {};
        return cell(i.column(), i.row() + m_fasta);
    }
    QVariant headerData(int sektion, Qt::Orientation riktning, int roll) const override
    {
        if (roll != Qt::DisplayRole || riktning != Qt::Horizontal || m_fasta == 0) return {};
        return cell(sektion, 0);
    }
    bool canFetchMore(const QModelIndex &foralder) const override
    {
        return !foralder.isValid() && m_kalla && m_merEfter;
    }
    void fetchMore(const QModelIndex &foralder) override
    {
        if (foralder.isValid()) return;
        try {
            hamtaEfter(RaderPerOmgang);
        } catch (const TabellFel &e) {
            slapp();
            VisaTabellFel(e);
        }
    }

    int kolumner() const { return m_kolumner; }
    int rader() const { return int(m_rader.size()); }
    int fasta() const { return m_fasta; }

    QString cell(int k, int r) const
    {
        if (k < 0 || k >= m_kolumner || r < 0 || r >= rader()) return {};
        return m_rader[r].value(k);
    }

    void sattCell(int k, int r, const QString &text)
    {
        if (k < 0 || k >= m_kolumner || r < 0 || r >= rader()) return;
        QStringList &rad = m_rader[r];
        while (rad.size() <= k) rad << QString();
        rad[k] = text;
        andrat(r);
    }

    QStringList radCeller(int r) const
    {
        // A row with a cell for every column is handed out as it is held.
        if (r >= 0 && r < rader() && m_rader[r].size() == m_kolumner) return m_rader[r];
        QStringList celler;
        for (int k = 0; k < m_kolumner; ++k) celler << cell(k, r);
        return celler;
    }

    void sattRadCeller(int r, const QStringList &celler)
    {
        if (r < 0 || r >= rader()) return;
        m_rader[r] = celler.mid(0, m_kolumner);
        andrat(r);
    }

    void sattRader(int antal)
    {
        slapp();
        antal = std::max(antal, m_fasta + 1);
        const int nu = rader();
        if (antal > nu)
            infoga(nu, QList<QStringList>(antal - nu));
        else if (antal < nu)
            taBort(antal, nu - antal);
    }

    // The data rows become `nya`, one empty row when there are none. Rows
    // that differ change in place and only the difference in count is
    // removed or added, so a view repaints what changed and keeps its place.
    void ersattData(const QList<QStringList> &nya)
    {
        const int antal = std::max(1, int(nya.size()));
        sattRader(m_fasta + antal);
        int forsta = -1, sista = -1;
        for (int i = 0; i < antal; ++i) {
            QStringList rad = i < nya.size() ? nya[i].mid(0, m_kolumner) : QStringList();
            QStringList &gammal = m_rader[m_fasta + i];
            if (gammal == rad) continue;
            gammal = std::move(rad);
            if (forsta < 0) forsta = i;
            sista = i;
        }
        if (forsta >= 0) emit dataChanged(index(forsta, 0), index(sista, m_kolumner - 1));
    }

    void sattKolumner(int antal)
    {
        antal = std::max(antal, 1);
        if (antal > m_kolumner) {
            beginInsertColumns({}, m_kolumner, antal - 1);
            m_kolumner = antal;
            endInsertColumns();
        } else if (antal < m_kolumner) {
            beginRemoveColumns({}, antal, m_kolumner - 1);
            m_kolumner = antal;
            // Cells beyond the new edge are gone, as they are when it grows again.
            for (QStringList &rad : m_rader)
                if (rad.size() > antal) rad.resize(antal);
            endRemoveColumns();
        }
    }

    void sattFasta(int antal)
    {
        antal = std::clamp(antal, 0, 1);
        if (antal == m_fasta) return;
        slapp();
        beginResetModel();
        m_fasta = antal;
        if (rader() < m_fasta + 1) m_rader.resize(m_fasta + 1);
        endResetModel();
    }

    void infogaRad(int r)
    {
        slapp();
        infoga(std::clamp(r, m_fasta, rader()), {QStringList()});
    }

    // ---- The list

    bool vidStart() const { return m_vidStart; }
    bool merEfter() const { return m_kalla && m_merEfter; }
    bool bakat() const { return m_kalla && m_kalla->bakat(); }

    // The grid keeps its rows and reads no more.
    void slapp()
    {
        m_kalla.reset();
        m_fore.clear();
        m_vidStart = true;
        m_merEfter = false;
        m_poster = 0;
    }

    void sattForerader(const QList<QStringList> &nya)
    {
        if (m_vidStart) taBort(m_fasta, int(m_fore.size()));
        m_fore = nya;
        if (!m_vidStart) return;
        infoga(m_fasta, m_fore);
        // The empty row of a list without records goes; one stays when nothing else does.
        const int ovriga = rowCount() - int(m_fore.size());
        if (m_poster == 0 && ovriga == 1 && !m_fore.isEmpty() && m_rader.last().join(QString()).isEmpty())
            taBort(rader() - 1, 1);
        else if (rowCount() == 0)
            infoga(m_fasta, {QStringList()});
    }

    // A new list, read from its start; the number of records read.
    int lasLista(std::unique_ptr<TListkalla> kalla)
    {
        const Omgang o = kalla->franStart(RaderPerOmgang, m_kolumner);
        m_fore.clear();
        m_kalla = std::move(kalla);
        visa(o, true, !o.slut);
        return m_poster;
    }

    void lasFranStart()
    {
        const Omgang o = m_kalla->franStart(RaderPerOmgang, m_kolumner);
        visa(o, true, !o.slut);
    }

    void lasFranSlut()
    {
        const Omgang o = m_kalla->franSlut(RaderPerOmgang, m_kolumner);
        visa(o, o.slut, false);
    }

    // The data row of the record, or -1 when it is gone.
    int lasVid(std::unique_ptr<TListkalla> kalla, const QString &nyckel)
    {
        Omgang fore, efter;
        if (!kalla->vid(nyckel, RaderPerOmgang / 2, RaderPerOmgang, m_kolumner, fore, efter)) {
            lasLista(std::move(kalla));
            return -1;
        }
        m_fore.clear();
        m_kalla = std::move(kalla);
        Omgang hela;
        hela.rader = fore.rader + efter.rader;
        hela.forsta = fore.rader.isEmpty() ? efter.forsta : fore.forsta;
        hela.sista = efter.sista;
        visa(hela, fore.slut, !efter.slut);
        return int(fore.rader.size());
    }

    // Rows added below the window.
    int hamtaEfter(int antal)
    {
        if (!merEfter()) return 0;
        const Omgang o = m_kalla->efter(m_sista, antal, m_kolumner);
        m_merEfter = !o.slut;
        if (o.rader.isEmpty()) return 0;
        infoga(rader(), o.rader);
        m_sista = o.sista;
        m_poster += int(o.rader.size());
        return int(o.rader.size());
    }

    // Rows added above the window, the rows before the first record with
    // them when it reaches the start.
    int hamtaFore(int antal)
    {
        if (!m_kalla || m_vidStart) return 0;
        const Omgang o = m_kalla->fore(m_forsta, antal, m_kolumner);
        QList<QStringList> nya = o.rader;
        if (o.slut) {
            m_vidStart = true;
            nya = m_fore + nya;
        }
        if (!o.rader.isEmpty()) m_forsta = o.forsta;
        m_poster += int(o.rader.size());
        infoga(m_fasta, nya);
        return int(nya.size());
    }

private:
    // The data rows become the window `poster`: the rows before the first
    // record above them at the start, one empty row when there is nothing.
    void visa(const Omgang &o, bool vidStart, bool merEfter)
    {
        taBort(m_fasta, rowCount());
        m_vidStart = vidStart;
        m_merEfter = merEfter;
        m_poster = int(o.rader.size());
        m_forsta = o.forsta;
        m_sista = o.sista;
        QList<QStringList> nya = vidStart ? m_fore + o.rader : o.rader;
        if (nya.isEmpty()) nya << QStringList();
        infoga(m_fasta, nya);
    }

    void infoga(int r, const QList<QStringList> &nya)
    {
        if (nya.isEmpty()) return;
        QList<QStringList> rader = m_rader.mid(0, r);
        rader.reserve(m_rader.size() + nya.size());
        for (const QStringList &rad : nya) rader << rad.mid(0, m_kolumner);
        rader << m_rader.mid(r);
        beginInsertRows({}, r - m_fasta, r - m_fasta + int(nya.size()) - 1);
        m_rader = std::move(rader);
        endInsertRows();
    }

    void taBort(int r, int antal)
    {
        if (antal <= 0) return;
        beginRemoveRows({}, r - m_fasta, r - m_fasta + antal - 1);
        m_rader.remove(r, antal);
        endRemoveRows();
    }

    void andrat(int r)
    {
        if (r < m_fasta)
            emit headerDataChanged(Qt::Horizontal, 0, m_kolumner - 1);
        else
            emit dataChanged(index(r - m_fasta, 0), index(r - m_fasta, m_kolumner - 1));
    }

    QList<QStringList> m_rader = QList<QStringList>(2);
    int m_kolumner = 1;
    int m_fasta = 1;

    std::unique_ptr<TListkalla> m_kalla;
    QList<QStringList> m_fore;  // above the first record while the window is at the start
    Bokmarke m_forsta, m_sista;  // the first and last record in the window
    bool m_vidStart = true;      // no record comes before the window
    bool m_merEfter = false;     // records may come after it
    int m_poster = 0;            // records in the window
};

TGrid::TGrid(QWidget *parent) : QTableView(parent), m_modell(new TGridModell(this))
{
    setModel(m_modell);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    // Scrolled to the top of a window that does not start the list: the rows
    // above are read once the scroll has settled, and the view keeps its rows.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int varde) {
        if (varde == verticalScrollBar()->minimum() && !m_modell->vidStart())
            QMetaObject::invokeMethod(this, [this] { visaFel([this] { fyllUppat(); }); }, Qt::QueuedConnection);
    });
}

TGrid::~TGrid() = default;

int TGrid::kolumner() const { return m_modell->kolumner(); }
void TGrid::sattKolumner(int antal) { m_modell->sattKolumner(antal); }
int TGrid::rader() const { return m_modell->rader(); }
void TGrid::sattRader(int antal) { m_modell->sattRader(antal); }
void TGrid::ersattDataRader(const QList<QStringList> &rader) { m_modell->ersattData(rader); }
int TGrid::fastaRader() const { return m_modell->fasta(); }

void TGrid::sattFastaRader(int antal)
{
    m_modell->sattFasta(antal);
    horizontalHeader()->setVisible(m_modell->fasta() > 0);
}

QString TGrid::cell(int kolumn, int rad) const { return m_modell->cell(kolumn, rad); }
void TGrid::sattCell(int kolumn, int rad, const QString &text) { m_modell->sattCell(kolumn, rad, text); }
QStringList TGrid::radCeller(int rad) const { return m_modell->radCeller(rad); }
void TGrid::sattRadCeller(int rad, const QStringList &celler) { m_modell->sattRadCeller(rad, celler); }
void TGrid::infogaRad(int rad) { m_modell->infogaRad(rad); }

int TGrid::rad() const
{
    const QModelIndex aktuell = currentIndex();
    return (aktuell.isValid() ? aktuell.row() : 0) + fastaRader();
}

void TGrid::markera(const QRect &omrade)
{
    const int f = fastaRader();
    if (omrade.top() < f || omrade.bottom() >= rader() || omrade.top() > omrade.bottom()) return;
    const int vanster = std::clamp(omrade.left(), 0, kolumner() - 1);
    const int hoger = std::clamp(omrade.right(), vanster, kolumner() - 1);
    const QItemSelection urval(m_modell->index(omrade.top() - f, vanster),
                               m_modell->index(omrade.bottom() - f, hoger));
    selectionModel()->setCurrentIndex(m_modell->index(omrade.top() - f, vanster),
                                      QItemSelectionModel::NoUpdate);
    selectionModel()->select(urval, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int TGrid::toppRad() const { return verticalScrollBar()->value() + fastaRader(); }

void TGrid::sattToppRad(int rad)
{
    // Rows just read are not in the scroll range until the view lays them out.
    updateGeometries();
    verticalScrollBar()->setValue(rad - fastaRader());
}

int TGrid::synligaRader() const
{
    const int hojd = verticalHeader()->defaultSectionSize();
    return hojd > 0 ? viewport()->height() / hojd : 0;
}

int TGrid::kolumnbredd(int kolumn) const { return columnWidth(kolumn); }
void TGrid::sattKolumnbredd(int kolumn, int bredd) { setColumnWidth(kolumn, bredd); }

void TGrid::vidgaTillRubriker()
{
    const QHeaderView *rubriker = horizontalHeader();
    const QFontMetrics fm(rubriker->font());
    const int marginal = 2 * rubriker->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, rubriker);
    for (int k = 0; k < kolumner(); ++k) {
        const QString text = model()->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!text.isEmpty()) setColumnWidth(k, std::max(columnWidth(k), fm.horizontalAdvance(text) + marginal));
    }
}

void TGrid::sattForerader(const QList<QStringList> &rader) { m_modell->sattForerader(rader); }

void TGrid::visaFel(const std::function<void()> &las)
{
    try {
        las();
    } catch (const TabellFel &e) {
        m_modell->slapp();
        VisaTabellFel(e);
    }
}

void TGrid::gaTillStart()
{
    visaFel([this] {
        if (!m_modell->vidStart()) m_modell->lasFranStart();
    });
}

void TGrid::gaTillSlut()
{
    visaFel([this] {
        if (!m_modell->merEfter()) return;
        if (!m_modell->bakat()) {
            // A search lists from its start: it is read to its end.
            const Timglas timglas;
            while (m_modell->merEfter()) m_modell->hamtaEfter(AllaRader);
            return;
        }
        m_modell->lasFranSlut();
        sattToppRad(std::max(fastaRader(), rader() - synligaRader()));
        fyllUppat();
    });
}

void TGrid::hamtaFore()
{
    visaFel([this] {
        const int nya = m_modell->hamtaFore(RaderPerOmgang);
        if (nya > 0) sattToppRad(toppRad() + nya);
    });
}

void TGrid::hamtaEfter()
{
    visaFel([this] { m_modell->hamtaEfter(RaderPerOmgang); });
}

void TGrid::hamtaAlla()
{
    visaFel([this] {
        if (m_modell->vidStart() && !m_modell->merEfter()) return;
        const Timglas timglas;
        const int fore = m_modell->hamtaFore(AllaRader);
        if (fore > 0) sattToppRad(toppRad() + fore);
        while (m_modell->merEfter()) m_modell->hamtaEfter(AllaRader);
    });
}

int TGrid::lasLista(std::unique_ptr<TListkalla> kalla)
{
    return m_modell->lasLista(std::move(kalla));
}

bool TGrid::lasListaVid(std::unique_ptr<TListkalla> kalla, const QString &nyckel)
{
    const int rad = m_modell->lasVid(std::move(kalla), nyckel);
    if (rad < 0) return false;
    const int r = rad + fastaRader();
    markera(GridRadRect(r, r, 0, kolumner()));
    // The record stands in the middle of the view, with rows above it.
    sattToppRad(std::max(fastaRader(), r - synligaRader() / 2));
    visaFel([this] { fyllUppat(); });
    return true;
}

// While the view stands at the top of a window that does not start the
// list, the rows above it are read and the view keeps showing what it did.
void TGrid::fyllUppat()
{
    QScrollBar *rullning = verticalScrollBar();
    while (!m_modell->vidStart() && rullning->value() == rullning->minimum()) {
        const int nya = m_modell->hamtaFore(RaderPerOmgang);
        if (nya == 0) break;
        sattToppRad(toppRad() + nya);
    }
}

QModelIndex TGrid::moveCursor(CursorAction atgard, Qt::KeyboardModifiers skift)
{
    // Ctrl+Home and Ctrl+End go to the ends of the whole list; a new window
    // has no current row to move from.
    if ((skift & Qt::ControlModifier) && (atgard == MoveHome || atgard == MoveEnd)) {
        const int kolumn = std::max(0, currentIndex().column());
        if (atgard == MoveHome) {
            gaTillStart();
            return m_modell->index(0, kolumn);
        }
        gaTillSlut();
        return m_modell->index(m_modell->rowCount() - 1, kolumn);
    }
    return QTableView::moveCursor(atgard, skift);
}

// ---- Screen templates

int FaltnummerINamn(const QString &namn, const QString &prefix)
{
    if (!namn.startsWith(prefix)) return 0;
    const QString siffror = namn.mid(prefix.size());
    if (siffror.isEmpty() || siffror.size() > 2) return 0;
    for (const QChar c : siffror)
        if (c < u'0' || c > u'9') return 0;
    const int f = siffror.toInt();
    return f >= 1 && f <= 25 ? f : 0;
}

namespace {

const char *const PlattRam = "PlattRam";

// Edits, combo boxes and spin boxes draw a frame or none; other fields are frames.
void SattRam(QWidget *falt, bool platt)
{
    falt->setProperty(PlattRam, platt);
    if (falt->metaObject()->indexOfProperty("frame") >= 0)
        falt->setProperty("frame", platt);
    else if (auto *ram = qobject_cast<QFrame *>(falt))
        ram->setFrameShape(platt ? QFrame::Box : QFrame::NoFrame);
}

void SattBakgrund(QWidget *falt, QPalette::ColorRole systemfarg)
{
    QPalette p = falt->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(systemfarg));
    falt->setPalette(p);
}

// Halves round to even, as template positions have always been rounded.
int Skala(int varde)
{
    return int(std::nearbyint(varde * Skalfaktor));
}

// A list box, a string grid or the memo: the components placed by `Tag`.
bool PlaceradViaTag(const QWidget *k)
{
    const int tag = HamtaTag(k);
    if (qobject_cast<const QListView *>(k) || qobject_cast<const QTableView *>(k)) return tag > 25 && tag <= 40;
    if (qobject_cast<const QPlainTextEdit *>(k) || qobject_cast<const QTextEdit *>(k)) return tag == 29;
    return false;
}

// Where a template entry puts its component in the window, below the tool bar.
template <class Post>
QRect Mallplats(const Post &e)
{
    return {Skala(e.Left), Skala(e.Top) + 40, Skala(e.Width), Skala(e.Height)};
}

}  // namespace

namespace {

// A caption longer than its place in the template shows whole as the label's hint.
void VisaMallrubrik(QLabel *etikett, const QString &text)
{
    etikett->setText(text);
    const bool kapad = QFontMetrics(etikett->font()).horizontalAdvance(text) > etikett->contentsRect().width();
    etikett->setToolTip(kapad ? text : QString());
}

}  // namespace

bool TillampaSkarmmall(QWidget *form, int reg, int mall, TSkarmlayout &layout)
{
    layout = TSkarmlayout();
    const TSkarmmall &m = layout.Mall;
    if (!form || !LasSkrivSkarmmall(lsLas, reg, mall, layout.Mall)) return false;

    auto placera = [&layout](QWidget *k, const auto &e) {
        k->hide();
        const QRect r = Mallplats(e);
        k->setGeometry(r);
        k->setVisible(e.Synlig != 0);
        if (e.Synlig != 0) layout.Botten = std::max(layout.Botten, r.top() + r.height());
    };

    for (QWidget *k : form->findChildren<QWidget *>()) {
        if (auto *edit = qobject_cast<QLineEdit *>(k)) {
            const int f = FaltnummerINamn(edit->objectName(), "Edit");
            if (f == 0) continue;
            const TMallfalt &e = m.Falt[f];
            SattRam(edit, false);
            placera(edit, e);
            layout.Falt[f] = edit;
        } else if (auto *etikett = qobject_cast<QLabel *>(k)) {
            const int f = FaltnummerINamn(etikett->objectName(), "Label");
            if (f == 0) continue;
            const TMalletikett &e = m.Etikett[f];
            placera(etikett, e);
            VisaMallrubrik(etikett, e.Text);
        } else if (PlaceradViaTag(k)) {
            placera(k, m.Falt[HamtaTag(k)]);
        }
    }
    SattFormtexter(form);
    return true;
}

void PlaceraEfterMall(const TSkarmmall &mall, std::initializer_list<std::pair<int, QLabel *>> etiketter,
                      std::initializer_list<std::pair<int, QLineEdit *>> falt)
{
    for (const auto &[k, etikett] : etiketter) {
        const TMalletikett &e = mall.Etikett[size_t(k)];
        etikett->setGeometry(Mallplats(e));
        etikett->setVisible(e.Synlig != 0);
        VisaMallrubrik(etikett, e.Text);
    }
    for (const auto &[k, edit] : falt) {
        const TMallfalt &e = mall.Falt[size_t(k)];
        edit->setGeometry(Mallplats(e));
        edit->setVisible(e.Synlig != 0);
    }
}

// ---- Field look

bool HarPlattRam(const QWidget *falt)
{
    return falt && falt->property(PlattRam).toBool();
}

void FaltAktivt(QWidget *falt)
{
    if (!falt) return;
    SattRam(falt, true);
    SattBakgrund(falt, QPalette::ToolTipBase);
}

void FaltNormal(QWidget *falt)
{
    if (!falt) return;
    SattRam(falt, false);
    SattBakgrund(falt, QPalette::HighlightedText);
}

QWidget *FaltHover(QWidget *under, QWidget *forra)
{
    if (under != forra && HarPlattRam(forra) && !forra->hasFocus()) SattRam(forra, false);
    if (!under || under->property("readOnly").toBool()) return forra;
    SattRam(under, true);
    return under;
}

// ---- The main window's open windows

void TaBortFonster(const QString &rubrik)
{
    QTabBar *flikar = Fonsterram.flikar;
    if (!flikar) return;
    for (int i = 0; i < flikar->count(); ++i) {
        if (flikar->tabText(i) != rubrik) continue;
        flikar->removeTab(i);
        if (i < Fonsterram.lista.size()) Fonsterram.lista.removeAt(i);
        return;
    }
}

int NyttFonsterlage()
{
    QMdiArea *ram = Fonsterram.ram;
    if (!ram) return 0;
    const QList<QMdiSubWindow *> fonster = ram->subWindowList();
    for (int vanster = 0; vanster <= 180; vanster += 20) {
        const bool upptagen = std::any_of(fonster.begin(), fonster.end(),
                                          [vanster](const QMdiSubWindow *f) { return f->x() == vanster; });
        if (!upptagen) return vanster;
    }
    return 0;
}

void PassaInBarnfonster(QMdiSubWindow *barn, const QRect &onskad)
{
    QWidget *form = barn ? barn->widget() : nullptr;
    QMdiArea *ram = barn ? barn->mdiArea() : nullptr;
    if (!form || !ram) return;
    const QMargins marginaler = barn->contentsMargins();
    const QSize kant(marginaler.left() + marginaler.right(), marginaler.top() + marginaler.bottom());
    // Before the frame is shown its area has no size yet.
    if (!ram->isVisible()) {
        barn->setGeometry(QRect(onskad.topLeft(), onskad.size() + kant));
        return;
    }
    QSize minst = form->minimumSize().expandedTo(form->minimumSizeHint());
    if (minst.width() <= 0) minst.setWidth(onskad.width());
    if (minst.height() <= 0) minst.setHeight(onskad.height());
    minst += kant;
    // A window wider than the area takes the height of a scroll bar from it,
    // and one taller than the area the width of one.
    const int rull = ram->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ram->verticalScrollBar());
    const QSize hel = ram->contentsRect().size();
    QSize yta = hel;
    QSize storlek;
    for (int varv = 0; varv < 2; ++varv) {
        storlek = (onskad.size() + kant).boundedTo(yta).expandedTo(minst);
        yta = hel - QSize(storlek.height() > yta.height() ? rull : 0, storlek.width() > yta.width() ? rull : 0);
    }
    const QPoint plats(std::clamp(onskad.x(), 0, std::max(0, yta.width() - storlek.width())),
                       std::clamp(onskad.y(), 0, std::max(0, yta.height() - storlek.height())));
    barn->setGeometry(QRect(plats, storlek));
}

// ---- Search lists

namespace {

// The field a search compares: the index's first field.
int JamfortFalt(int tabell, int index)
{
    if (index != ixSekundar) return fRegister::Id;
    return tabell == tbGaReg ? int(fGaReg::F3) : fRegister::Namn;
}

bool Namnordning(int tabell, int index)
{
    const TabellDef *def = HamtaTabellDef(tabell);
    return index == ixSekundar && def && *def->sekIndex && def->sekNamnordning;
}

// After a search: an empty grid when nothing matched, row 1 selected, its key.
QString AvslutaSokning(TGrid *grid, int fyllda)
{
    if (fyllda == 0) RensaGrid(grid);
    const int forsta = grid->fastaRader();
    grid->markera(GridRadRect(forsta, forsta, 0, grid->kolumner()));
    return grid->cell(0, forsta);
}

// Columns end at the first blank field name, which still gets its column.
void SattKolumnrubriker(TGrid *grid, int reg)
{
    TRegisterPost post;
    LasSkrivRegister(lsLas, reg, post);
    int antal = FaltAntal(reg);
    for (int k = 1; k <= FaltAntal(reg); ++k) {
        if (post.Namn[k].trimmed().isEmpty()) {
            antal = k;
            break;
        }
    }
    grid->sattKolumner(antal);
    for (int c = 0; c < grid->kolumner(); ++c) grid->sattCell(c, 0, post.Namn[c + 1]);
}

}  // namespace

void VisaRegisterlista(TGrid *grid, int tabell, int index)
{
    if (!grid) return;
    RensaGrid(grid);
    SattKolumnrubriker(grid, tabell);
    TGridpos bredder{};
    LasSkrivGridpos(lsLas, tabell, bredder);
    for (int c = 0; c < grid->kolumner() && c < 25; ++c)
        grid->sattKolumnbredd(c, bredder[c + 1] > 0 ? bredder[c + 1] : 24);
    grid->lasLista(std::make_unique<TListkalla>(tabell, index));
}

bool VisaRegisterlistaVid(TGrid *grid, int tabell, int index, const QString &nyckel)
{
    return grid && grid->lasListaVid(std::make_unique<TListkalla>(tabell, index), nyckel);
}

void SparaKolumnbredder(TGrid *grid, int reg)
{
    if (!grid) return;
    TGridpos bredder{};
    for (int c = 0; c < grid->kolumner() && c < 25; ++c) bredder[c + 1] = std::min(grid->kolumnbredd(c), 1000);
    LasSkrivGridpos(lsSkriv, reg, bredder);
}

void SattGridkolumner(TGrid *grid, int reg)
{
    if (!grid) return;
    SattKolumnrubriker(grid, reg);
    grid->sattKolumnbredd(0, 40);
    if (grid->kolumner() > 1) grid->sattKolumnbredd(1, 300);
}

QString SokBorjan(const QString &text, int index, TGrid *grid, int tabell)
{
    if (!grid) return {};
    const int falt = JamfortFalt(tabell, index);
    const QString stor = text.toUpper();
    // On a name index the order is the Swedish collation, not upper case:
    // a name that sorts among the matches without matching (an accented
    // letter) is passed over, and the list ends past the last possible match.
    const bool namnordning = Namnordning(tabell, index);
    const QString slut = text + QChar(0xFFFF);
    const Provning prova = [falt, stor, namnordning, slut](const Tabell &t) {
        const QString varde = t.falt(falt);
        if (varde.left(stor.size()).toUpper() == stor) return Beslut::Lista;
        if (namnordning && JamforNamn(varde, slut) < 0) return Beslut::Hoppa;
        return Beslut::Sluta;
    };
    return AvslutaSokning(grid, grid->lasLista(std::make_unique<TListkalla>(tabell, index, prova, text)));
}

QString SokInnehaller(const QString &text, int index, TGrid *grid, int tabell)
{
    if (!grid) return {};
    const int falt = JamfortFalt(tabell, index);
    const QString sokt = (text.startsWith(u'*') ? text.mid(1) : text).toUpper();
    const Provning prova = [falt, sokt](const Tabell &t) {
        return sokt.isEmpty() || t.falt(falt).toUpper().contains(sokt) ? Beslut::Lista : Beslut::Hoppa;
    };
    const Timglas timglas;
    return AvslutaSokning(grid, grid->lasLista(std::make_unique<TListkalla>(tabell, index, prova)));
}

QString SokAllaFalt(const QStringList &kriterier, int index, TGrid *grid, int tabell)
{
    if (!grid) return {};
    const int antal = FaltAntal(tabell);
    QStringList krav;
    for (int k = 1; k <= antal; ++k) krav << kriterier.value(k - 1).left(50).toUpper();
    const Provning prova = [krav](const Tabell &t) {
        for (int k = 1; k <= krav.size(); ++k) {
            const QString &kriterium = krav[k - 1];
            if (kriterium.isEmpty()) continue;
            const QString varde = t.falt(k).toUpper();
            bool uppfyllt;
            if (kriterium == u"*")
                uppfyllt = varde.trimmed().isEmpty();
            else if (kriterium == u"**")
                uppfyllt = !varde.trimmed().isEmpty();
            else if (kriterium.startsWith(u'*'))
                uppfyllt = varde.contains(kriterium.mid(1));
            else
                uppfyllt = varde.startsWith(kriterium);
            if (!uppfyllt) return Beslut::Hoppa;
        }
        return Beslut::Lista;
    };
    const Timglas timglas;
    return AvslutaSokning(grid, grid->lasLista(std::make_unique<TListkalla>(tabell, index, prova)));
}

// ---- Grid helpers

QString ValdRadText(const TGrid *grid)
{
    return grid ? grid->cell(0, grid->rad()) : QString();
}

QRect GridRadRect(int topp, int botten, int vanster, int kolumner)
{
    return QRect(QPoint(vanster, topp), QPoint(kolumner - 1, botten));
}

QString GridNavigera(TGrid *grid, int atgard)
{
    if (!grid) return {};
    int ny;
    switch (atgard) {
    case NavForsta:
        grid->gaTillStart();
        ny = 1;
        break;
    case NavForegaende:
        if (grid->rad() <= grid->fastaRader() + 1) grid->hamtaFore();
        ny = grid->rad() - 1;
        break;
    case NavNasta:
        if (grid->rad() >= grid->rader() - 2) grid->hamtaEfter();
        ny = grid->rad() + 1;
        break;
    case NavSista:
        grid->gaTillSlut();
        ny = grid->rader() - 1;
        break;
    case NavAktuell: ny = grid->rad(); break;
    default: return {};
    }
    if (ny < 1 || ny >= grid->rader()) return {};
    const int synliga = grid->synligaRader();
    if (ny >= grid->toppRad() + synliga)
        grid->sattToppRad(ny - synliga + 1);
    else if (ny < grid->toppRad())
        grid->sattToppRad(ny);
    grid->markera(GridRadRect(ny, ny, 0, grid->kolumner()));
    return grid->cell(0, ny);
}

void RensaGrid(TGrid *grid)
{
    if (!grid) return;
    const int forsta = grid->fastaRader();
    grid->sattRader(forsta + 1);
    grid->sattRadCeller(forsta, {});
}

void GridTillText(TGrid *grid, int kolumn)
{
    if (!grid) return;
    grid->hamtaAlla();
    // The sort line of a row: its sort text padded to 80, then every cell
    // ended by chr(1). The rows themselves are kept, so no cell is re-split.
    struct Rad {
        QString linje;
        QStringList celler;
    };
    QList<Rad> rader;
    for (int r = grid->fastaRader(); r < grid->rader(); ++r) {
        Rad rad{VansterJustera(grid->cell(kolumn, r), 80, u' '), grid->radCeller(r)};
        for (const QString &c : rad.celler) rad.linje += c + QChar(1);
        rader << rad;
    }
    std::stable_sort(rader.begin(), rader.end(),
                     [](const Rad &a, const Rad &b) { return JamforNamn(a.linje, b.linje) < 0; });
    int r = grid->fastaRader();
    for (const Rad &rad : rader) grid->sattRadCeller(r++, rad.celler);
}

void InfogaGridrad(TGrid *grid, int rad)
{
    if (grid) grid->infogaRad(rad);
}

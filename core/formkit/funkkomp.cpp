#include "core/formkit/funkkomp.h"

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
#include <cmath>
#include <functional>

TFonsterram Fonsterram;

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
        antal = std::max(antal, m_fasta + 1);
        const int nu = rader();
        if (antal > nu) {
            beginInsertRows({}, nu - m_fasta, antal - m_fasta - 1);
            m_rader.resize(antal);
            endInsertRows();
        } else if (antal < nu) {
            beginRemoveRows({}, antal - m_fasta, nu - m_fasta - 1);
            m_rader.resize(antal);
            endRemoveRows();
        }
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
        beginResetModel();
        m_fasta = antal;
        if (rader() < m_fasta + 1) m_rader.resize(m_fasta + 1);
        endResetModel();
    }

    void laggTill(const QList<QStringList> &nya)
    {
        if (nya.isEmpty()) return;
        beginInsertRows({}, rowCount(), rowCount() + int(nya.size()) - 1);
        for (const QStringList &rad : nya) m_rader << rad.mid(0, m_kolumner);
        endInsertRows();
    }

    void infoga(int r)
    {
        r = std::clamp(r, m_fasta, rader());
        beginInsertRows({}, r - m_fasta, r - m_fasta);
        m_rader.insert(r, QStringList());
        endInsertRows();
    }

private:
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
}

int TGrid::kolumner() const { return m_modell->kolumner(); }
void TGrid::sattKolumner(int antal) { m_modell->sattKolumner(antal); }
int TGrid::rader() const { return m_modell->rader(); }
void TGrid::sattRader(int antal) { m_modell->sattRader(antal); }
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
void TGrid::laggTillRader(const QList<QStringList> &rader) { m_modell->laggTill(rader); }
void TGrid::infogaRad(int rad) { m_modell->infoga(rad); }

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
void TGrid::sattToppRad(int rad) { verticalScrollBar()->setValue(rad - fastaRader()); }

int TGrid::synligaRader() const
{
    const int hojd = verticalHeader()->defaultSectionSize();
    return hojd > 0 ? viewport()->height() / hojd : 0;
}

int TGrid::kolumnbredd(int kolumn) const { return columnWidth(kolumn); }
void TGrid::sattKolumnbredd(int kolumn, int bredd) { setColumnWidth(kolumn, bredd); }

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

}  // namespace

bool TillampaSkarmmall(QWidget *form, int reg, int mall, TSkarmlayout &layout)
{
    layout = TSkarmlayout();
    TSkarmmall m;
    if (!form || !LasSkrivSkarmmall(0, reg, mall, m)) return false;

    auto placera = [&layout](QWidget *k, int top, int left, int width, int height, bool synlig) {
        k->hide();
        const QRect r(Skala(left), Skala(top) + 40, Skala(width), Skala(height));
        k->setGeometry(r);
        k->setVisible(synlig);
        if (synlig) layout.Botten = std::max(layout.Botten, r.top() + r.height());
    };

    for (QWidget *k : form->findChildren<QWidget *>()) {
        if (auto *edit = qobject_cast<QLineEdit *>(k)) {
            const int f = FaltnummerINamn(edit->objectName(), "Edit");
            if (f == 0) continue;
            const TMallfalt &e = m.Falt[f];
            SattRam(edit, false);
            placera(edit, e.Top, e.Left, e.Width, e.Height, e.Synlig != 0);
            layout.Falt[f] = edit;
        } else if (auto *etikett = qobject_cast<QLabel *>(k)) {
            const int f = FaltnummerINamn(etikett->objectName(), "Label");
            if (f == 0) continue;
            const TMalletikett &e = m.Etikett[f];
            etikett->setText(e.Text);
            placera(etikett, e.Top, e.Left, e.Width, e.Height, e.Synlig != 0);
        } else if (PlaceradViaTag(k)) {
            const TMallfalt &e = m.Falt[HamtaTag(k)];
            placera(k, e.Top, e.Left, e.Width, e.Height, e.Synlig != 0);
        }
    }
    SattFormtexter(form);
    return true;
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

enum class Beslut { Lista, Hoppa, Sluta };
using Provning = std::function<Beslut(const Tabell &)>;

constexpr int RaderPerOmgang = 200;  // records walked between repaints

// The field a search compares: the index's first field.
int JamfortFalt(int tabell, int index)
{
    return tabell == 4 && index == 1 ? 3 : index + 1;
}

bool Namnordning(int tabell, int index)
{
    const TabellDef *def = HamtaTabellDef(tabell);
    return index == 1 && def && *def->sekIndex && def->sekNamnordning;
}

// Writes the batch into the grid from row `rad` on, growing the grid.
void SkrivOmgang(TGrid *grid, int &rad, QList<QStringList> &omgang)
{
    QList<QStringList> nya;
    for (const QStringList &celler : omgang) {
        if (rad < grid->rader())
            grid->sattRadCeller(rad, celler);
        else
            nya << celler;
        ++rad;
    }
    grid->laggTillRader(nya);
    omgang.clear();
}

// Fills the grid from its first data row with the records that `prova` lists,
// walking the table on the index from the nearest key `start`, or from the
// first record when there is none. A cursor of its own keeps the walk apart
// from the shared table's current record while the window repaints. Returns
// the number of rows filled, or -1 when the grid went away meanwhile.
int FyllFranTabell(TGrid *grid, int tabell, int index, const QString *start, const Provning &prova)
{
    const TabellDef *def = HamtaTabellDef(tabell);
    if (!grid || !def) return 0;
    const Timglas timglas;
    Tabell t(*def);
    t.sattKatalog(HamtaKatalog(2));
    t.oppna();
    t.sattIndex(QString::fromLatin1(IndexNamn(tabell, index)));
    if (start)
        t.sokNarmast(*start);
    else
        t.forsta();

    const QPointer<TGrid> vakt(grid);
    const int kolumner = grid->kolumner();
    const int forsta = grid->fastaRader();
    int rad = forsta;
    int vandrade = 0;
    QList<QStringList> omgang;
    while (!t.eof()) {
        const Beslut b = prova(t);
        if (b == Beslut::Sluta) break;
        if (b == Beslut::Lista) {
            QStringList celler;
            celler.reserve(kolumner);
            for (int c = 0; c < kolumner; ++c) celler << t.falt(c + 1);
            omgang << celler;
        }
        if (++vandrade % RaderPerOmgang == 0) {
            SkrivOmgang(grid, rad, omgang);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!vakt) return -1;
        }
        t.nasta();
    }
    SkrivOmgang(grid, rad, omgang);
    return rad - forsta;
}

// After a search: an empty grid when nothing matched, row 1 selected, its key.
QString AvslutaSokning(TGrid *grid, int fyllda)
{
    if (fyllda < 0) return {};
    if (fyllda == 0) RensaGrid(grid);
    const int forsta = grid->fastaRader();
    grid->markera(GridRadRect(forsta, forsta, 0, grid->kolumner()));
    return grid->cell(0, forsta);
}

// Columns end at the first blank field name, which still gets its column.
void SattKolumnrubriker(TGrid *grid, int reg)
{
    TRegisterPost post;
    LasSkrivRegister(0, reg, post);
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
    LasSkrivGridpos(0, tabell, bredder);
    for (int c = 0; c < grid->kolumner() && c < 25; ++c)
        grid->sattKolumnbredd(c, bredder[c + 1] > 0 ? bredder[c + 1] : 24);
    FyllFranTabell(grid, tabell, index, nullptr, [](const Tabell &) { return Beslut::Lista; });
}

void SparaKolumnbredder(TGrid *grid, int reg)
{
    if (!grid) return;
    TGridpos bredder{};
    for (int c = 0; c < grid->kolumner() && c < 25; ++c) bredder[c + 1] = std::min(grid->kolumnbredd(c), 1000);
    LasSkrivGridpos(1, reg, bredder);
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
    // letter) is passed over, and the walk ends past the last possible match.
    const bool namnordning = Namnordning(tabell, index);
    const QString slut = text + QChar(0xFFFF);
    grid->sattRader(grid->fastaRader() + 1);
    const int fyllda = FyllFranTabell(grid, tabell, index, &text, [&](const Tabell &t) {
        const QString varde = t.falt(falt);
        if (varde.left(text.size()).toUpper() == stor) return Beslut::Lista;
        if (namnordning && JamforNamn(varde, slut) < 0) return Beslut::Hoppa;
        return Beslut::Sluta;
    });
    return AvslutaSokning(grid, fyllda);
}

QString SokInnehaller(const QString &text, int index, TGrid *grid, int tabell)
{
    if (!grid) return {};
    const int falt = JamfortFalt(tabell, index);
    const QString sokt = (text.startsWith(u'*') ? text.mid(1) : text).toUpper();
    grid->sattRader(grid->fastaRader() + 1);
    const int fyllda = FyllFranTabell(grid, tabell, index, nullptr, [&](const Tabell &t) {
        return sokt.isEmpty() || t.falt(falt).toUpper().contains(sokt) ? Beslut::Lista : Beslut::Hoppa;
    });
    return AvslutaSokning(grid, fyllda);
}

QString SokAllaFalt(const QStringList &kriterier, int index, TGrid *grid, int tabell)
{
    if (!grid) return {};
    const int antal = FaltAntal(tabell);
    QStringList krav;
    for (int k = 1; k <= antal; ++k) krav << kriterier.value(k - 1).left(50).toUpper();
    grid->sattRader(grid->fastaRader() + 1);
    const int fyllda = FyllFranTabell(grid, tabell, index, nullptr, [&](const Tabell &t) {
        for (int k = 1; k <= antal; ++k) {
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
    });
    return AvslutaSokning(grid, fyllda);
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
    case NavForsta: ny = 1; break;
    case NavForegaende: ny = grid->rad() - 1; break;
    case NavNasta: ny = grid->rad() + 1; break;
    case NavSista: ny = grid->rader() - 1; break;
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

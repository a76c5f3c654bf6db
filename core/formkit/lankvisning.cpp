/*
 * Builds the forms' link grids and fills grids, list boxes, a combo box and memos with what the
 * overloads of the same names return for a journal or person id. Table fillers go through
 * FyllGrid, which resets the row count before writing, so no rows from an earlier fill survive
 * below a kept heading row. List fillers replace every item through FyllLista, and memo fillers
 * leave the cursor at the start of the text. Each public function makes one call for its rows and
 * writes the whole result at once.
 */
#include "core/formkit/lankvisning.h"

#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/formkit/funkkomp.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <algorithm>

namespace {

// Empties the rows from `forsta` on (a heading row above them stays) and
// writes `rader` there.
void FyllGrid(QTableWidget *grid, int forsta, const QList<QStringList> &rader, int radantal)
{
    // Shrinking to `forsta` first drops every item below the kept heading row; then the count
    // grows to `radantal`, never below the kept rows. Example: forsta 1 and radantal 4 keep row 0
    // and give empty rows 1..3.
    grid->setRowCount(forsta);
    grid->setRowCount(std::max(radantal, forsta));
    for (int r = 0; r < rader.size(); ++r) {
        // Columns only grow, to hold the widest row written; a shorter row leaves its remaining
        // cells empty.
        if (grid->columnCount() < rader[r].size()) grid->setColumnCount(int(rader[r].size()));
        for (int k = 0; k < rader[r].size(); ++k) grid->setItem(forsta + r, k, new QTableWidgetItem(rader[r][k]));
    }
}

void FyllLista(QListWidget *lista, const QStringList &rader)
{
    lista->clear();
    lista->addItems(rader);
}

// The memo is hidden while its text is set and the cursor moved to the start, and setHidden(dold)
// then gives back the visibility it had before.
void FyllMemo(QPlainTextEdit *memo, const QString &text)
{
    const bool dold = memo->isHidden();
    memo->hide();
    memo->setPlainText(text);
    memo->moveCursor(QTextCursor::Start);
    memo->setHidden(dold);
}

}  // namespace

QTableWidget *SkapaLankgrid(QWidget *agare, const char *namn, int kolumner, int rader, int forstaDold)
{
    auto *g = new QTableWidget(rader, kolumner, agare);
    g->setObjectName(namn);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setWordWrap(false);
    g->horizontalHeader()->setMinimumSectionSize(0);
    // A zero width is possible only because the minimum section size was set to 0 just above;
    // these columns keep their data out of sight.
    for (int k = forstaDold; k < kolumner; ++k) g->setColumnWidth(k, 0);
    // The column before the last stretches to take the grid's free width.
    g->horizontalHeader()->setSectionResizeMode(kolumner - 2, QHeaderView::Stretch);
    return g;
}

void FyllGridrader(TGrid *grid, const QList<QStringList> &rader)
{
    grid->ersattDataRader(rader);
}

void VisaAmnen(const QString &tsId, QTableWidget *grid)
{
    const QList<QStringList> rader = VisaAmnen(tsId);
    // Row 0 stays as the heading; with no subjects the count is 2, leaving one empty data row
    // under it.
    FyllGrid(grid, 1, rader, std::max(int(rader.size()) + 1, 2));
}

void ListaAmnen(const QString &tsId, QListWidget *lista)
{
    FyllLista(lista, ListaAmnen(tsId));
}

void VisaLeverantorer(const QString &tsId, QTableWidget *grid)
{
    const QList<QStringList> rader = VisaLeverantorer(tsId);
    // One empty row follows the suppliers: 3 suppliers give 4 rows.
    FyllGrid(grid, 0, rader, int(rader.size()) + 1);
}

void VisaAnsvariga(const QString &tsId, QTableWidget *grid)
{
    const QList<QStringList> rader = VisaAnsvariga(tsId);
    // No spare row here, but an empty result still leaves one empty row.
    FyllGrid(grid, 0, rader, std::max(int(rader.size()), 1));
}

void ListaAnsvariga(const QString &tsId, QListWidget *lista)
{
    FyllLista(lista, ListaAnsvariga(tsId, lista->width()));
}

void VisaReturlista(const QString &tsId, QTableWidget *grid, int antal)
{
    // The row count follows `antal`, not the number of rows returned: antal 5 gives 6 rows even
    // when fewer come back.
    FyllGrid(grid, 1, VisaReturlista(tsId, antal), std::max(antal + 1, 2));
}

void ListaInnehallsmottagare(const QString &tsId, int antalGrupper, QListWidget *lista)
{
    FyllLista(lista, ListaInnehallsmottagare(tsId, antalGrupper));
}

int ListaEpostmottagare(const QString &typer, const QString &tsId, QListWidget *lista)
{
    QStringList rader;
    const int antal = ListaEpostmottagare(typer, tsId, rader);
    FyllLista(lista, rader);
    return antal;
}

void ListaEpost(const QString &agare, const QString &id, int valt, QComboBox *kombo)
{
    if (!kombo) return;
    kombo->clear();
    kombo->addItems(EpostAdresser(agare, id));
    // valt 0 gives index -1, which leaves no item selected.
    kombo->setCurrentIndex(valt - 1);
}

void VisaAnmarkning(const QString &tsId, QPlainTextEdit *memo)
{
    // Written directly rather than through FyllMemo, so the memo's visibility is not touched.
    memo->setPlainText(VisaAnmarkning(tsId).join(u'\n'));
    memo->moveCursor(QTextCursor::Start);
}

void VisaBiblText(const QString &id, QPlainTextEdit *memo)
{
    FyllMemo(memo, VisaBiblText(id).join(u'\n'));
}

void VisaTocText(const QString &id, QPlainTextEdit *memo)
{
    // The stored pieces carry their own CR LF line breaks.
    FyllMemo(memo, VisaTocText(id).replace("\r\n", "\n"));
}

void ListaAnkomsthistorik(const QString &tsId, QListWidget *lista, bool behall)
{
    FyllLista(lista, ListaAnkomsthistorik(tsId, behall));
    // Example: 20 lines put item 8 on top, so the last 12 show.
    if (lista->count() > 12) lista->scrollToItem(lista->item(lista->count() - 12), QAbstractItemView::PositionAtTop);
}

void LaggTillListpost(QListWidget *lista, const TPost &post, int reg, int flagga)
{
    QStringList rader;
    // The list's own width goes along so the new lines are formatted for it; existing items stay
    // and the new ones are appended.
    LaggTillListpost(rader, post, reg, flagga, lista->width());
    lista->addItems(rader);
}

bool HamtaListpost(QListWidget *lista, int index, int tabell, int flagga, TPost &post)
{
    const QListWidgetItem *rad = lista->item(index);
    // An index with no item gives false without any lookup; otherwise the item's text goes on as a
    // one-line list read at position 0.
    return rad && HamtaListpost(QStringList{rad->text()}, 0, tabell, flagga, post);
}

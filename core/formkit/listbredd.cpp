/*
 * Computes the width a list widget needs to show its widest item whole, and raises its minimum
 * width to that. PassaListbredd relies on Listbehov and only ever widens.
 */
#include "core/formkit/listbredd.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QStyle>
#include <algorithm>

int Listbehov(const QListWidget *lista)
{
    const QFontMetrics fm(lista->font());
    int bredast = 0;
    // An empty list gives 0 here, so the need is just margins, frame, scroll bar and spacing.
    for (int i = 0; i < lista->count(); ++i) bredast = std::max(bredast, fm.horizontalAdvance(lista->item(i)->text()));
    const QStyle *stil = lista->style();
    // The item's own margins on both sides, as the list's delegate draws it.
    const int marginal = 2 * (stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1);
    return bredast + marginal + 2 * lista->frameWidth() + stil->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lista) +
           2 * lista->spacing();
}

void PassaListbredd(QListWidget *lista)
{
    const int behov = Listbehov(lista);
    // A minimum that is already wider is left as it is.
    if (lista->minimumWidth() < behov) lista->setMinimumWidth(behov);
}

#pragma once
// Lists whose entries are read whole: field codes, names.

class QListWidget;

// Widens the list, as far as its minimum width goes, so that its widest
// entry shows whole beside a vertical scroll bar.
void PassaListbredd(QListWidget *lista);
// The width the list's widest entry takes, its scroll bar and frame included.
int Listbehov(const QListWidget *lista);

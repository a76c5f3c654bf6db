#pragma once
// Makes the forms' small link grids and fills the grids, list boxes and memos
// with the link-row lists of a journal or a person. The rows and lines
// themselves come from lankrader.

#include "core/data/dbanrop.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class QWidget;
class TGrid;

// A small grid of link rows, named, with `rader` rows: no headings, one row
// selected at a time, not edited. The columns from `forstaDold` on get no
// width and the one before the last takes what there is.
QTableWidget *SkapaLankgrid(QWidget *agare, const char *namn, int kolumner, int rader, int forstaDold);
// The grid's data rows become `rader`, below its title row; one empty row
// when there are none. Only what differs changes (TGrid::ersattDataRader).
void FyllGridrader(TGrid *grid, const QList<QStringList> &rader);

// Subjects from row 1 (row 0 is the heading and is left alone): column 0 name,
// column 1 code; rows = subjects + 1, at least 2.
void VisaAmnen(const QString &tsId, QTableWidget *grid);
void ListaAmnen(const QString &tsId, QListWidget *lista);
// Suppliers from row 0: column 0 name, column 1 id; rows = suppliers + 1.
void VisaLeverantorer(const QString &tsId, QTableWidget *grid);
// Responsible persons from row 0: column 0 name, column 1 id; rows = persons, at least 1.
void VisaAnsvariga(const QString &tsId, QTableWidget *grid);
// Items padded to the list box's own width.
void ListaAnsvariga(const QString &tsId, QListWidget *lista);
// Return slots in rows 1..antal below the heading row: column 0 number,
// column 1 text, column 2 id; rows = antal + 1, at least 2.
void VisaReturlista(const QString &tsId, QTableWidget *grid, int antal);
void ListaInnehallsmottagare(const QString &tsId, int antalGrupper, QListWidget *lista);
int ListaEpostmottagare(const QString &typer, const QString &tsId, QListWidget *lista);
// The combo box's items become the non-empty e-mail addresses 1, 2 and 3 of
// record `id` of owner register `agare` ("TS", "PS", "LV"), in that order;
// the item at `valt` - 1 is selected, none when there is no such item.
void ListaEpost(const QString &agare, const QString &id, int valt, QComboBox *kombo);
void VisaAnmarkning(const QString &tsId, QPlainTextEdit *memo);
void VisaBiblText(const QString &id, QPlainTextEdit *memo);
void VisaTocText(const QString &id, QPlainTextEdit *memo);
// Scrolled so that line count - 12 is on top when there are more than 12 lines.
void ListaAnkomsthistorik(const QString &tsId, QListWidget *lista, bool behall);
void LaggTillListpost(QListWidget *lista, const TPost &post, int reg, int flagga);
bool HamtaListpost(QListWidget *lista, int index, int tabell, int flagga, TPost &post);

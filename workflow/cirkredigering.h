#pragma once
// The circulation-list editor without a window: a journal's routing order as
// the builder makes it today, laid out as list headings, readers and an end
// item, which the user rearranges, locks and unlocks; the save writes each
// changed reader's list number and position to the journal's circulation
// rows (PSTSCIRK.DB).

#include "core/data/dbanrop.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The kinds of item of the editor's list.
enum CirkRedTyp : int { crLasare = 0, crRubrik = 1, crSlut = 2 };

// What the editor did to a reader since it was built.
inline constexpr QChar FlaggaByggd = u'0';
inline constexpr QChar FlaggaLast = u'1';
inline constexpr QChar FlaggaAndrad = u'2';  // unlocked, or added

// The highest position a locked list gives; later readers share it.
constexpr int MaxPosition = 50;

struct TCirkRedPost {
    int Typ = crLasare;
    QString PsId;
    QString Namn;       // person field 2
    QString Slot3;      // person slot 3
    QString Slot1;      // person slot 1
    QString Markering;  // display mark; "#." + position once locked
    QChar Flagga = FlaggaByggd;
    // A responsible person of the journal: it has no circulation row, so
    // nothing here stores or deletes one for it.
    bool Ansvarig = false;
    int ListNr = 0;  // a heading's list number; the end item's reader count
};

// The item as a fixed-column text. Reader: id 1-15, name 17-44, slot 3
// 46-57, slot 1 59-70, mark 72-81, flag 82, "\" 83, id from 84. Heading:
// 14 "_", "  ", text 548, the number, then 50 "_", "\#" and the number. End:
// 14 "_", "  ", text 244, the count, 50 "_", "\#513".
QString PackaCirkRedPost(const TCirkRedPost &post);
// The grid row of an item: id, name, slot 3, slot 1, mark; a heading or the
// end item shows its text part run out with "-" to 80 in the name column.
QStringList CirkRedGridrad(const TCirkRedPost &post);

// The persons list: every person in primary order, the name padded to
// `bredd` characters, "\", the id.
QStringList ListaCirkPersoner(int bredd);

// Told when a responsible person is to be removed here.
inline const QString AnsvarigTasEjBort = QStringLiteral("En ansvarig person tas bort i tidskriftsregistret.");

class TCirkRedigering {
public:
    // The items in list order; the end item is always last.
    QList<TCirkRedPost> liLasare;
    QList<TCirkRedPost> liSort;  // readers that were cut, waiting to be pasted
    QStringList liDelete;        // ids of readers removed

    QString TsId() const { return m_tsId; }
    QString Titel() const { return m_titel; }

    // Builds the list of journal `tsId` from its stored rows; every change is
    // dropped. False, and an empty list, when there is no such journal.
    bool FlyttaTillEdit(const QString &tsId);

    // Each step below returns 0 when done, or the text number of the warning
    // that refused it with the list unchanged.
    // Cuts the readers `valda` (item indexes) into liSort. 703 when one is a
    // heading or the end item; `rubriker` then takes those indexes.
    int Klipp(const QList<int> &valda, QList<int> *rubriker = nullptr);
    // Inserts liSort after item `efter`, in the order cut. 704 after the end item.
    int Klistra(int efter);
    // Inserts a reader for the person record `person` after item `efter`,
    // with a blank mark and flag "2". 704 after the end item, txFinnsRedan when the
    // person is in the list already (or cut and not yet pasted).
    int LaggTill(int efter, const TPost &person);
    // 703 when one of `valda` is a heading or the end item; -1 when one is a
    // responsible person (AnsvarigTasEjBort).
    int KanTaBort(const QList<int> &valda) const;
    // Removes the readers `valda`, noting their ids in liDelete.
    void TaBort(const QList<int> &valda);
    // Locks (`las`) or unlocks the list of heading `vald`, or every list when
    // `vald` is the end item. 702 when it is a reader.
    int LockUnLock(int vald, bool las);

    // True when a save would write something.
    bool Andrad() const;
    // Writes the changes under the table's lock, in one transaction. Nothing
    // is written, and the result is false, when a row that the save would
    // write or delete was stored or changed by another workstation since the
    // load and differs from what this save would leave; the caller then tells
    // the user (AndratPaAnnanStation) and builds the list again. Engine
    // errors reach the caller as TabellFel.
    bool Lagra();

    // The index of reader `psId`'s first item; -1 when not in the list.
    int HittaLasare(const QString &psId) const;

private:
    void MarkLista(int fran, bool las);
    int SlutIndex() const { return int(liLasare.size()) - 1; }

    using Radvarden = QStringList;  // fields 3..5 of a circulation row
    QMap<QString, Radvarden> LasRader() const;
    QString m_tsId;
    QString m_titel;
    int m_cirkEx = 0;
    QMap<QString, Radvarden> m_laddade;  // the journal's rows as loaded, by person id
};

#pragma once
// Library notices without a window: the head row in biblinfo.db, the text
// lines in BiblData.db, their list filtered by the publishing period against
// today, and the save and delete that replace a notice's rows whole. The
// intranet module reads the same tables, so the layout and the dates as
// typed stay.

#include <QString>
#include <QStringList>

struct TBiblNotis {
    QString Id;  // empty until it is first saved
    QString Arende, PublFrom, PublTom;
    QStringList Rader;
    QStringList Laddad;  // the stored rows as read, to see another workstation's save
};

// The notice's place relative to `idag`, dates compared as text.
bool ForePublicering(const QString &fran, const QString &idag);   // from later than today
bool UnderPublicering(const QString &fran, const QString &tom, const QString &idag);
bool EfterPublicering(const QString &tom, const QString &idag);   // until earlier than today

// The list's filters, as the radio buttons' Tags carry them.
enum BiblFilter : int { pfAlla = 1, pfFore = 2, pfUnder = 3, pfEfter = 4 };
// Items: subject 45, then the first 8 characters of the id, the from date
// and the until date each in 10, "\" and the id; by subject (first to last)
// or by id (newest first).
QStringList ListaNotiser(bool efterArende, int filter, const QString &idag);

// Days a new notice is published from `idag`.
constexpr int BiblPubliceringsDagar = 10;
TBiblNotis NyNotis(const QString &idag);
bool LasNotis(const QString &id, TBiblNotis &notis);

enum BiblResultat : int { brKlart = 0, brAndrad = 1 };
inline const QString NotisAndrad = QStringLiteral(
    "Annan arbetsstation har ändrat eller tagit bort notisen. Inget sparades: den läses in igen.");
// Replaces the notice's head row under the lock of biblinfo.db and its lines
// ("0001" upwards) under that of BiblData.db; a new notice gets its id, the
// next free second when another workstation took this one. brAndrad, nothing
// written, when another workstation changed or deleted it since it was read.
// Engine errors reach the caller as TabellFel.
BiblResultat SparaNotis(TBiblNotis &notis);
BiblResultat TaBortNotis(const TBiblNotis &notis);

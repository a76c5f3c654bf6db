#pragma once
// The subject register without a window: the journals a subject is given to. Subjects have no field-slot map of their own and
// take no slot rules from another register's map: every field but the code
// is free text.

#include <QList>
#include <QString>
#include <QStringList>

// Journals that have the subject, as rows of their fields 1..25, in journal
// order; a link to a journal that does not exist is left out.
QList<QStringList> AmnetsTidskrifter(const QString &amKod);

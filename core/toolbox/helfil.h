#pragma once
// A file replaced whole or not at all: written beside its target and renamed
// over it only when all of it is on disk. What a killed save leaves beside
// its target is removed by the next save in that directory.

#include <QByteArray>
#include <QString>

// Writes `bytes` to a file beside `fil` and renames it over `fil` only when
// all of it is on disk; false, `fil` untouched, otherwise. Such files that a
// killed save left in the directory are removed first.
bool SkrivHelFil(const QString &fil, const QByteArray &bytes);
// The name pattern of SkrivHelFil's files beside their target.
bool ArTemporarFil(const QString &namn);
// Removes from `katalog` the files of that pattern older than a save can take.
void RensaTemporaraFiler(const QString &katalog);

#pragma once
// Copies of files inside one of the system's directories, such as a
// workstation's own settings taken from the shared ones.

#include <QString>

// Copies `fran` to `till` inside directory number `katalog`, reading in
// blocks of 512 bytes and letting queued events run after each block. The
// copy is written beside its target and renamed (SkrivHelFil), so a failed
// copy leaves the target as it was. False when the source is missing or a
// write fails.
bool KopieraIKatalog(int katalog, const QString &fran, const QString &till);

// The same copy inside the global-files directory.
bool KopieraFil(const QString &fran, const QString &till);

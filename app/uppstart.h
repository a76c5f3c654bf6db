#pragma once
// The start-up: from nothing to the running main window.

#include <QString>
#include <functional>
#include <memory>

class TMainForm;

// Reads the database name, its directories, the settings records and maps,
// and binds the tables; the texts table is opened as soon as the global-files
// directory is known, so every later message has its text and title.
void InitieraProgram();
// Workstation count, terminal user, rights or login, status bar.
void StartUp(TMainForm &huvud);
// Copies a file of the local-files directory to another name there.
bool CopyLocalFile(const QString &fran, const QString &till);
// The start-up sequence up to the message loop, on a running application:
// the main window comes back ready to show. Ending the program early throws
// ProgramAvslut with its exit status.
std::unique_ptr<TMainForm> Starta();
// Runs a step of the start-up; true when it came through. A step that ends
// the start (ProgramAvslut, an engine error, any other exception) has shown
// its message box when this returns false, and `status` holds the exit status.
bool KorStartsteg(const std::function<void()> &steg, int &status);
// The whole sequence, then the message loop; returns the exit status.
int KorProgram(int &argc, char **argv);

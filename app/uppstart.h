#pragma once
// The start-up: from nothing to the running main window.

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TMainForm;

// Reads the database name, its directories, the settings records and maps,
// and binds the tables; the texts table is opened as soon as the global-files
// directory is known, so every later message has its text and title.
void InitieraProgram();
// Workstation count, terminal user, rights or login, status bar.
void StartUp(TMainForm &huvud);
// Copies a file of the local-files directory to another name there; a
// failed copy leaves the target as it was.
bool CopyLocalFile(const QString &fran, const QString &till);
// Makes Swedish the program's locale, whatever the machine's, and lets Qt's
// own dialogs (file, print, page set-up, font) speak Swedish as far as Qt's
// Swedish translation goes; false when that is not installed, and their
// words stay in English.
bool LaddaQtOversattning();
// SIGTERM and SIGINT end the program from any state: open boxes and modal
// dialogs, and any question asked after them, are answered as Cancel or No
// would answer them, so nothing is saved half-way, a wait for a lock ends,
// refused, and every event loop ends with status 0, as the close button
// would end it.
void AvslutaVidSignal();
// Closing the shown main window `huvud` ends the program: a wait for a lock
// under way ends, refused, so the message loop can end.
void AvslutaVidStangning(QWidget &huvud);
// The command line in one line, for --help and after an unknown option.
extern const char Anvandningsrad[];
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

#pragma once
// The message box that shows what the message routine routes, installed by
// the program once it has a window system.

void InstalleraMeddelandebox();

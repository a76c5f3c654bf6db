/*
 * Connects the message routine to a QMessageBox. The flag word is split into a button set (low
 * four bits) and an icon (the next four). The box runs modally over the active window, and the
 * pressed button is mapped back to the routine's ID_ codes.
 */
#include "core/formkit/meddelandebox.h"

#include "core/toolbox/funkts_u.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::StandardButtons Knappar(int flaggor)
{
    switch (flaggor & 0x0f) {
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    // Any other button code, including an unknown one, gives a single OK button.
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon Ikon(int flaggor)
{
    switch (flaggor & 0xf0) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int Resultat(int knapp)
{
    switch (knapp) {
    case QMessageBox::Yes: return ID_YES;
    case QMessageBox::No: return ID_NO;
    case QMessageBox::Cancel: return ID_CANCEL;
    // Every other result, OK included, is reported as ID_OK.
    default: return ID_OK;
    }
}

}  // namespace

void InstalleraMeddelandebox()
{
    SattMeddelandeVisare([](const Meddelanderuta &ruta) {
        // Title and text pass through VisadText before they are shown.
        QMessageBox box(Ikon(ruta.flaggor), VisadText(ruta.titel), VisadText(ruta.text), Knappar(ruta.flaggor),
                        QApplication::activeWindow());
        return Resultat(box.exec());
    });
}

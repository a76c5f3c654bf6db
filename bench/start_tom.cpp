// The floor of the program's start-up: an empty Qt Widgets program that
// shows a main window with a menu bar and quits once it is painted, at the
// same point and in the same way as start_lunavik.

#include "bench/startstod.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow huvud;
    for (const char *meny : {"Arkiv", "Register", "Arbeta", "Rapporter", "Fönster", "Hjälp"})
        huvud.menuBar()->addMenu(QString::fromUtf8(meny))->addAction(QString::fromUtf8(meny));
    // The size the program's main window takes on the same screen.
    const QRect skarm = QGuiApplication::primaryScreen()->geometry();
    huvud.resize(skarm.width() - (skarm.width() - 800) / 8, skarm.height() - (skarm.height() - 600) / 8);
    startstod::Malningsvakt vakt(&huvud, [] {
        startstod::SkrivMinnestopp();
        QCoreApplication::quit();
    });
    huvud.show();
    return app.exec();
}

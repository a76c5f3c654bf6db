// A second workstation for the arrival tests, in multi-user mode: says READY
// on stdout, waits for a line on stdin, then works on one journal.
// Arguments: global directory, local directory, workstation, journal id, then
// either a count: registers the next expected issue as arrived and saves, as
// many times as asked, loading the list anew each time ("DONE count");
// or steps on the list loaded before READY, so that it was loaded before the
// other workstation saved: "ankommen=I" and "retur=I" mark item I (0-based),
// "ny=I" inserts the new row "Extra" after item I, "tabort=I" removes item I,
// "lagra" saves, prints LAGRAD (or KROCK when the save met the other's rows)
// and loads again; DONE at the end.
#include "core/data/dbanrop.h"
#include "core/data/texter.h"
#include "core/serials/ankomstlista.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "workflow/ankomstregistrering.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

struct TArbetsstation {
    QString tsId;
    TPost tidskrift;
    TAnkomstlista lista;
    TLaddadeRader laddade;
    int sistAnkommen = -1;

    bool ladda()
    {
        if (!SokPost(tbTsReg, ixPrimar, tsId, tidskrift)) return false;
        sistAnkommen = LaddaAnkomstlista(tsId, tidskrift, lista, nullptr, &laddade);
        return true;
    }

    bool lagra() { return LagraAnkomster(tsId, lista, laddade, CirkulerandeEx(tidskrift)); }
};

void Skriv(const char *text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// The steps, in order; false at the first that cannot be done.
bool Utfor(TArbetsstation &ws, const QStringList &steg)
{
    for (const QString &s : steg) {
        const QString namn = s.section('=', 0, 0);
        const int index = s.section('=', 1, 1).toInt();
        if (namn == "lagra") {
            Skriv(ws.lagra() ? "LAGRAD" : "KROCK");
            if (!ws.ladda()) return false;
        } else if (namn == "ankommen") {
            if (!MarkeraAnkommen(ws.lista, index)) return false;
        } else if (namn == "retur") {
            if (!RegistreraAterkomst(ws.lista, index)) return false;
        } else if (namn == "tabort") {
            TaBortAnkomst(ws.lista, ws.laddade, index);
        } else if (namn == "ny") {
            TAnkomstPost post = NyAnkomstrad(ws.lista, index);
            post.Nummer = "Extra";
            post.Status = "0";
            post.Andrad = "1";
            InfogaAnkomst(ws.lista, ws.laddade, index + 1, post);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 6) return 2;
    ComLok.Katalog[kgGlobala] = QString::fromLocal8Bit(argv[1]);
    ComLok.Katalog[kgLokala] = QString::fromLocal8Bit(argv[2]);
    ComLok.ArbStation = std::atoi(argv[3]);
    AntalArbStationer = 2;
    TArbetsstation ws;
    ws.tsId = QString::fromLocal8Bit(argv[4]);
    bool antalAngivet = false;
    const int antal = QString::fromLocal8Bit(argv[5]).toInt(&antalAngivet);
    QStringList steg;
    for (int i = 5; i < argc; ++i) steg << QString::fromLocal8Bit(argv[i]);
    SkapaDBAnrop();
    OppnaTexter();
    if (!LaddaKopplingar()) return 3;
    try {
        if (!antalAngivet && !ws.ladda()) return 4;
        Skriv("READY");
        std::string rad;
        std::getline(std::cin, rad);
        if (!antalAngivet) {
            if (!Utfor(ws, steg)) return 5;
            Skriv("DONE");
            return 0;
        }
        for (int i = 0; i < antal; ++i) {
            if (!ws.ladda()) return 4;
            if (!MarkeraAnkommen(ws.lista, ws.sistAnkommen + 1)) return 5;
            if (!ws.lagra()) {
                Skriv("KROCK");
                return 1;
            }
        }
    } catch (const TabellFel &e) {
        std::printf("FEL %s\n", e.what());
        return 1;
    }
    std::printf("DONE %d\n", antal);
    std::fflush(stdout);
    return 0;
}

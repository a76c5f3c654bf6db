/*
 * Grants the running program its rights. LoggaIn tries the master code first and then the users
 * table, and fills the shared Behorighet set. HarBehorighet reads that set and passes everything
 * while Rattighetskontroll is false. The master code is kept hashed in the database's INI file;
 * AndraHuvudkod reads it twice from the console and stores it through SattHuvudkod.
 */
#include "core/users/behorighet.h"

#include "core/settings/globaler.h"
#include "core/settings/inifil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/users/losenord.h"

#include <QFileInfo>
#include <string>
#include <termios.h>
#include <unistd.h>

bool Rattighetskontroll = false;

namespace {

const QString StandardHuvudkod = QStringLiteral("%%%%");
constexpr int MaxHuvudkodLangd = 30;  // it is typed into the user-name edit too

QString HuvudkodFil()
{
    // Only the file name: LasIniVarde and SkrivIniVarde get it as is, while AndraHuvudkod puts
    // IniKatalog in front of it to test that the file exists.
    return HamtaDatabasAlias() + ".INI";
}

// One line from `in`, without echo when it is a terminal.
QString LasDoldRad(std::FILE *in, std::FILE *ut, const char *fraga)
{
    std::fputs(fraga, ut);
    std::fflush(ut);
    const int fd = fileno(in);
    termios gammal{};
    const bool terminal = isatty(fd) && tcgetattr(fd, &gammal) == 0;
    if (terminal) {
        termios tyst = gammal;
        tyst.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also drops input typed before the prompt. The old settings are put back below,
        // and a newline is written because the user's Enter was not echoed.
        tcsetattr(fd, TCSAFLUSH, &tyst);
    }
    std::string rad;
    for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) rad += char(c);
    if (terminal) {
        tcsetattr(fd, TCSAFLUSH, &gammal);
        std::fputc('\n', ut);
    }
    // Drops the carriage return left by CRLF input.
    if (!rad.empty() && rad.back() == '\r') rad.pop_back();
    return QString::fromLocal8Bit(rad);
}

}  // namespace

bool HarBehorighet(int ratt, bool visaMeddelande)
{
    if (!Rattighetskontroll || Behorighet.count(ratt)) return true;
    if (visaMeddelande) Meddelande(HamtaText(628), mtInformation, MB_OK);
    return false;
}

std::set<int> RattigheterIPost(const TPost &post)
{
    std::set<int> ratter;
    // r runs from 0 to the distance from Ratt0 to Ratt6. Only the exact text "1" grants a right,
    // so "Y" or " 1" grants none.
    for (int ratt = 0; ratt <= fPUser::Ratt6 - fPUser::Ratt0; ++ratt)
        if (post[fPUser::Ratt0 + ratt] == "1") ratter.insert(ratt);
    return ratter;
}

bool ArHuvudkod(const QString &namn, const QString &losen)
{
    // Both are the user's own input, so this early answer tells nothing.
    if (namn != losen) return false;
    const QString lagrad = LasIniVarde(HuvudkodFil(), "INLOGGNING", "Huvudkod", QString());
    // With no stored code, the default is compared in constant time.
    if (lagrad.isEmpty()) return JamforKonstantTid(losen.toUtf8(), StandardHuvudkod.toUtf8());
    return KontrolleraLosenord(losen, lagrad);
}

bool SattHuvudkod(const QString &ny)
{
    return SkrivIniVarde(HuvudkodFil(), "INLOGGNING", "Huvudkod", HashaLosenord(ny));
}

int AndraHuvudkod(std::FILE *in, std::FILE *ut)
{
    const QString fil = HuvudkodFil();
    // The INI file is never created here; without it the command ends with exit code 1.
    if (!QFileInfo::exists(IniKatalog() + fil)) {
        std::fprintf(ut, "lunavik: %s saknas i %s\n", qPrintable(fil), qPrintable(IniKatalog()));
        return 1;
    }
    const QString ny = LasDoldRad(in, ut, "Ny huvudkod: ");
    const QString igen = LasDoldRad(in, ut, "Upprepa huvudkoden: ");
    // Both lines are read before either check, so the user is always asked twice, even after an
    // empty first answer.
    if (ny.isEmpty() || ny.size() > MaxHuvudkodLangd) {
        std::fprintf(ut, "lunavik: huvudkoden ska ha 1 till %d tecken; den är inte ändrad\n",
                     MaxHuvudkodLangd);
        return 1;
    }
    if (ny != igen) {
        std::fputs("lunavik: koderna är olika; huvudkoden är inte ändrad\n", ut);
        return 1;
    }
    if (!SattHuvudkod(ny)) {
        std::fprintf(ut, "lunavik: kunde inte skriva %s\n", qPrintable(IniKatalog() + fil));
        return 1;
    }
    std::fputs("Huvudkoden är ändrad.\n", ut);
    return 0;
}

QString InloggadAnvandare;

bool LoggaIn(const QString &namn, const QString &losen)
{
    if (ArHuvudkod(namn, losen)) {
        Behorighet = {0};
        InloggadAnvandare.clear();
        return true;
    }
    TPost post;
    const bool finns = SokPost(PUser, ixPrimar, namn, post);
    // An unknown name costs the same hashing as a wrong password.
    if (!KontrolleraLosenord(losen, finns ? post[fPUser::Losen] : AtrappHash()) || !finns) return false;
    // The name is cut to 30 characters before it goes into ComLok and InloggadAnvandare;
    // LasSkrivComLok(lsSkriv) then writes the local settings record back.
    ComLok.AnvNamn = post[fPUser::Anvandare].left(30);
    InloggadAnvandare = ComLok.AnvNamn;
    Behorighet = RattigheterIPost(post);
    LasSkrivComLok(lsSkriv);
    return true;
}

#pragma once
// Text and number routines shared by every form: fixed-column cutting and
// padding, numbers typed by users, input checks and menu accelerators.

#include <QString>
#include <QStringList>

// Texts

QString Upprepa(int antal, QChar tecken);                            // empty for antal <= 0
QString HogerJustera(const QString &text, int bredd, QChar fyll);    // right-aligned, keeps the last `bredd` characters
QString VansterJustera(const QString &text, int bredd, QChar fyll);  // left-aligned, cut to `bredd`
QString TrimHoger(const QString &text);                              // cut to 255, trailing blanks removed
QString TrimVanster(const QString &text);                            // leading blanks removed
// Overwrites from 1-based `position`; the text keeps its length, so parts of `ny` outside it are dropped.
QString ErsattPaPosition(const QString &text, const QString &ny, int position);
QString ErsattAlla(const QString &text, QChar tecken, const QString &ersattning); // works on, and returns, at most 50 characters
QString TaBortSistaTecken(const QString &text, QChar tecken);
QString EfterBackslash(const QString &text);                         // right-trimmed rest after the first "\"
int DelaKommalista(const QString &text, QStringList &poster);        // replaces `poster`; items cut to 10
QString SattIhopHanvisning(const QString &a, const QString &b, const QString &c); // "a/b:c", each right-trimmed

// Numbers

int LedandeTal(const QString &text);  // leading digits of the first 10 characters; clamped to INT_MAX
inline int LedandeTal2(const QString &text) { return LedandeTal(text); }
int KortTal(const QString &text);     // a whole integer of 1 to 4 characters, else -1
int TolkaNummerintervall(const QString &text); // "a/b" gives b when 1 <= a < b, else -1
double TextTillBelopp(const QString &text);    // a whole amount; half rounds to even; 0 when unreadable
int MaxPlusEtt(int a, int b);
int AvrundaSteg5(int varde, int bas);  // snaps to steps of 5 from `bas`
int AvrundaSteg5Y(int varde, int bas);

// The kinds of value an input check knows; the numbers are stored in screen templates.
enum Vardetyp {
    vtHeltal = 0,
    vtDatum = 1,           // YYYYMMDD or empty
    vtHeltalEllerTomt = 2,
    vtTallista = 3,        // comma list of integers
    vtDecimaltal = 4,
};

// A column of a fixed-width line: its first character (from 1) and width.
struct TKolumn {
    int start;
    int bredd;
};

// Input check: true when `text` is NOT valid for `typ` (a Vardetyp).
bool FelaktigtVarde(int typ, const QString &text, double min, double max);

// Menu accelerators: inserts "&" before the first character not yet in `anvanda`
// and records it there (upper case, at most `max` letters).
QString SattSnabbtangent(const QString &rubrik, QString &anvanda, int max);

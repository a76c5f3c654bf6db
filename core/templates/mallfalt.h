#pragma once
// Field codes of the templates: the catalogue of codes a template kind
// offers, the values behind one code group, and the merge of a template line.
// The catalogue doubles as the name/value list of a printout: columns 1-23
// hold an entry's code, its value begins at column 24.

#include "core/data/dbanrop.h"

#include <QList>
#include <QString>
#include <QStringList>

// The sections of a catalogue, as bits of the set ListaMallfalt takes.
enum MallSektion : int {
    fsTsFalt = 0, fsPsFalt = 1, fsLvFalt = 2, fsAmFalt = 3, fsGaFalt = 4, fsLan = 5, fsForetag = 6,
    fsCirk = 7, fsRekl = 8, fsSandning = 9, fsOvrigt = 10, fsBerakning = 11, fsTsFalt2 = 12,
    fsDetaljPs = 13, fsDetaljTs = 14, fsDetaljTs352 = 15, fsDetaljTs112 = 16, fsAnmarkning = 17,
    fsIntranat = 18, fsIntranatNr = 19, fsIntranatAnkomst = 20, fsIntranatPerson = 21, fsIntranatOvrigt = 22
};
constexpr quint32 Sektion(int bit) { return quint32(1) << bit; }

// What each template kind's editor and printout offer.
constexpr quint32 SektionerRekl = Sektion(fsTsFalt) | Sektion(fsLvFalt) | Sektion(fsForetag) | Sektion(fsRekl) |
                                  Sektion(fsSandning) | Sektion(fsOvrigt);
constexpr quint32 SektionerCirk = Sektion(fsTsFalt) | Sektion(fsPsFalt) | Sektion(fsForetag) | Sektion(fsCirk);
constexpr quint32 SektionerKrav = Sektion(fsTsFalt) | Sektion(fsPsFalt) | Sektion(fsLan) | Sektion(fsForetag) |
                                  Sektion(fsOvrigt);

constexpr int KodBredd = 23;      // an entry's code is at most this long
constexpr int MergeBredd = 120;   // a merged line is at most this long
constexpr int RadbrytRader = 25;  // the line array the wrapping printouts keep
constexpr int RadbrytBredd = 50;  // a wrapped line is at most this long

// Replaces `lista` with the sections of `sektioner`, in the catalogue's order.
void ListaMallfalt(quint32 sektioner, QStringList &lista);

// Puts `varden` behind the entries of `grupp` ("FT", "CI", "TS", ...): from
// the group's first entry while the entries stand together. Surplus values
// are ignored; entries beyond the values keep what they held.
void FyllKodrader(const QString &grupp, QStringList &lista, const QStringList &varden);

// A template line with its codes looked up once in a name/value list, so a
// run merges it with many lists of the same codes without looking them up again.
class TForberedRad {
public:
    TForberedRad() = default;
    TForberedRad(const QString &rad, const QStringList &lista);
    QString Ersatt(const QStringList &lista) const;

private:
    struct Del {
        QString Text;        // the text, or the code's entry is looked up when Index >= 0
        qsizetype Index = -1;
        int Bredd = 0;
        bool Hoger = false;
    };
    QList<Del> m_delar;
    bool m_blank = false;  // the text after the last code begins with "##"
};

// The template line with its codes replaced from the name/value list `lista`.
QString ErsattFaltkoder(const QString &rad, const QStringList &lista);

// Wraps `text` at blanks into lines of at most `bredd` characters (each at
// most RadbrytBredd) into `rader`, which keeps at most `maxRader`; lines
// beyond them are dropped. Returns the number of lines kept.
int Radbryt(const QString &text, QStringList &rader, int bredd, int maxRader = RadbrytRader);

// A register group's entries and values, built by one routine so that they
// always pair up: the register's named fields up to its field count, by
// field number (a field with a blank name has no entry and no value), then
// the register's extra entries.
struct TRegistergrupp {
    int Reg = 0;
    QList<int> Falt;    // the named fields, in order
    QStringList Namn;  // their names
};
// Reads the register's field names; a register whose names cannot be read
// has no fields.
TRegistergrupp LasRegistergrupp(int reg);
// The section of the catalogue: a heading from numbered text `rubrik`, an
// entry per named field, then the extra entries.
void ListaRegistergrupp(const TRegistergrupp &grupp, int rubrik, QStringList &lista);
// The values of `post` (a record of the group's register) in entry order,
// for FyllKodrader: the named fields, then for journals the readers on the
// circulation rows and the direct copies of kinds "DB" and "DI", for
// persons the first e-mail address, the journals on the person's
// circulation rows and the direct copies of kinds "DB" and "DI".
QStringList RegistergruppVarden(const TRegistergrupp &grupp, const TPost &post);

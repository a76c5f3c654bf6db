#pragma once
// The exchange block through which a form tells a dialog what to show or
// change and reads back what the dialog chose.

#include <QString>

struct TOverforPost {
    QString Id;    // at most 15 characters; empty means a new record
    int Nr = 0;    // a number such as a chosen template
    QString Text;  // at most 54 characters, such as a loan key
    QString Typ;   // one character
};

extern TOverforPost OverforPost;

// A loan as the forms pass it in Text: journal id in columns 1-10, person id
// 11-25, issue designation 26-40, loan date and time 41-54, each left-aligned
// and blank-padded. The parts read back have their blanks removed.
struct TLanNyckel {
    QString TsId, PsId, Hanvisning, LanTid;
};
constexpr int LanNyckelBredd = 54;
// The text that means no loan is chosen.
inline const QString IngetLan = QString(LanNyckelBredd, QChar(u'0'));

QString SkrivLanNyckel(const TLanNyckel &lan);
TLanNyckel LasLanNyckel(const QString &text);
bool ArIngetLan(const QString &text);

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

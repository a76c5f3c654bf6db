#pragma once
// Rights of the running program, the login and the master code.

#include "core/data/dbanrop.h"

#include <QString>
#include <cstdio>
#include <set>

// Rights are checked when login is required; fixed at start-up for the whole
// run, so a form that re-reads the global settings cannot switch it off.
extern bool Rattighetskontroll;

// The rights a user can be granted, by what they open; right 7 exists in
// the check but is never granted.
enum Rattighet {
    rtIngen = -1,          // a function open to everyone
    rtAdministration = 0,  // configuration, texts, intranet pages, extra functions, field contents, links, users
    rtArbete = 1,          // templates, backup, archiving, notices, orders, e-mail, loans, demands
    rtCirkulation = 2,     // circulation lists, their template, tables of contents by e-mail
    rtReklamation = 3,     // claims and the claim template
    rtUtskrift = 4,        // organisation data, printer setup, print format, lists and reports
    rtStatistik = 5,       // persons on leave, statistics, loans per person, journals on loan
};

// True when rights are not checked or the right is in `Behorighet`; otherwise
// false, after numbered text 628 when `visaMeddelande` is set.
bool HarBehorighet(int ratt, bool visaMeddelande = true);

// Rights granted by a row of the users table: right r when field
// fPUser::Ratt0 + r is "1".
std::set<int> RattigheterIPost(const TPost &post);

// The master code: accepted as both user name and password, it gives rights {0}.
// Kept hashed in the database's INI file; "%%%%" until an administrator sets one.
bool ArHuvudkod(const QString &namn, const QString &losen);
// Stores the new code hashed; false when the INI file cannot be written.
bool SattHuvudkod(const QString &ny);
// `lunavik --huvudkod`: asks twice for the new master code (no echo on a
// terminal), stores it and returns the exit code.
int AndraHuvudkod(std::FILE *in = stdin, std::FILE *ut = stderr);

// The master code, or a user name with its password: sets `Behorighet`; a user
// also becomes the local settings record's user name, written back. False
// when neither matches. The users table's errors reach the caller as TabellFel.
bool LoggaIn(const QString &namn, const QString &losen);

// Who logged in this run: the user's name, empty after the master code.
extern QString InloggadAnvandare;

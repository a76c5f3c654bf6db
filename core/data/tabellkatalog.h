#pragma once
// The one description of every shared table's shape: installation creates the
// files from it and the table engine builds its statements from it.

#include <vector>

enum class FaltTyp {
    Text,    // fixed-size text; declared size is its maximum length
    Heltal,  // integer; sorts numerically in keys
    Tal,     // decimal number
    Memo     // long text without a declared size (size 0)
};

struct FaltDef {
    const char *namn;
    FaltTyp typ;
    int storlek;  // maximum length of a Text field, 0 otherwise
};

struct TabellDef {
    int nr;                       // table number 1..33
    const char *komponent;        // e.g. "tbTsReg"
    const char *fil;              // file name in the global-files directory, e.g. "TSREG.DB"
    std::vector<FaltDef> falt;    // fields in order (at most 26)
    int nyckelFalt;               // the primary key is the first nyckelFalt fields (unique)
    const char *sekIndex;         // name of the secondary index, "" when none
    std::vector<int> sekFalt;     // 1-based field numbers of the secondary index
    bool sekNamnordning;          // text fields of the secondary index sort in Swedish name order
};

constexpr int AntalTabeller = 33;

// Table 1..33; nullptr for any other number.
const TabellDef *HamtaTabellDef(int tabell);

// Index name for index number 0 (always empty) or 1 (secondary, or empty).
const char *IndexNamn(int tabell, int index);

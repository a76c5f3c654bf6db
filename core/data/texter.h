#pragma once
// The numbered texts: the texts table, opened in the directory of the global
// files. While it is open, HamtaText reads its rows.

void OppnaTexter();
void StangTexter();
// The texts table was written: the next HamtaText reads it again.
void TexterAndrade();

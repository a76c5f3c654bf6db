#pragma once
// With LUNAVIK_STARTAD naming a file, every window the program shows adds a
// line with its name there: the sign that it waits for its user, which a
// test that runs the program as a separate process waits for instead of a
// fixed time.
void InstalleraStartsignal();

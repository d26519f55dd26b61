#pragma once
#include <string>

// The folder of the program's own executable, without a trailing backslash.
std::string ProgramFolder();

// Makes the folder of the program's own executable the current folder, so
// that relative paths resolve there; logs when it cannot.
void EnterProgramFolder();

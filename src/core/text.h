#pragma once
#include <string>

// Text between the program's ANSI strings and the wide text that some
// Windows interfaces take, in the ANSI code page as Windows reads names.
std::wstring Wide(const std::string& text);
std::string Narrow(const wchar_t* text);  // "" for null

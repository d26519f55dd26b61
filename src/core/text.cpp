/*
 * Converts ANSI text to wide and back in the ANSI code page: one call asks the length, a second
 * fills it.
 */
#include "core/text.h"

#include <windows.h>

std::wstring Wide(const std::string& text)
{
    int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    // That length counts the closing null; the string leaves it out.
    std::wstring wide(size > 0 ? size - 1 : 0, L'\0');
    if (size > 1)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], size);
    return wide;
}

std::string Narrow(const wchar_t* text)
{
    if (!text || !*text)
        return "";
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_ACP, 0, text, -1, &narrow[0], size, nullptr, nullptr);
    return narrow;
}

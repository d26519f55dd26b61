#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "support/test_folder.h"

// A file of `content` at `path`, its last-write time set to `time` (a
// FILETIME as one number), as an install would leave it.
inline void WriteStampedFile(const std::string& path, const std::string& content, uint64_t time)
{
    WriteWholeFile(path, content);
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME stamp = {static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    SetFileTime(file, nullptr, nullptr, &stamp);
    CloseHandle(file);
}

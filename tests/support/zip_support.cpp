/*
 * Helpers for the zip tests: fixture paths beside the test program, FILETIME tick arithmetic, and
 * file facts read through Win32. CArchive holds one open archive for a scope and reads its entries
 * by index or by name.
 */
#include "support/zip_support.h"

std::string Fixture(const std::string& name)
{
    return BesideThisProgram("fixtures\\" + name);
}

std::string Original(const std::string& key)
{
    return ReadWholeFile(Fixture("originals\\" + key));
}

uint64_t Ticks(const FILETIME& time)
{
    // The high word goes above the low one: high 1 and low 2 give 4294967298.
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

uint64_t UtcTicks(int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME utc = {};
    utc.wYear = static_cast<WORD>(year);
    utc.wMonth = static_cast<WORD>(month);
    utc.wDay = static_cast<WORD>(day);
    utc.wHour = static_cast<WORD>(hour);
    utc.wMinute = static_cast<WORD>(minute);
    utc.wSecond = static_cast<WORD>(second);
    FILETIME time = {};
    SystemTimeToFileTime(&utc, &time);
    return Ticks(time);
}

uint64_t UnixTicks(uint64_t seconds)
{
    // FILETIME counts 100-nanosecond ticks from 1601, so seconds are scaled by ten million and the
    // offset of the 1970 epoch is added; UnixTicks(1) is 116444736010000000.
    return seconds * 10000000ULL + 116444736000000000ULL;
}

FileFacts FactsOf(const std::string& path)
{
    FileFacts facts = {};
    facts.attributes = GetFileAttributesA(path.c_str());
    // Opening for attributes only leaves the content unread, and backup semantics let folders open
    // too. If opening or a query fails, those fields stay zero.
    HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        FILETIME creation, access, modification;
        if (GetFileTime(file, &creation, &access, &modification)) {
            facts.creationTime = Ticks(creation);
            facts.accessTime = Ticks(access);
            facts.modificationTime = Ticks(modification);
        }
        LARGE_INTEGER size;
        if (GetFileSizeEx(file, &size))
            facts.size = static_cast<uint64_t>(size.QuadPart);
        CloseHandle(file);
    }
    return facts;
}

CArchive::CArchive(const std::string& fixture, const char* password)
    : handle(ZipOpenFile(Fixture(fixture).c_str(), password))
{
}

CArchive::~CArchive()
{
    if (handle)
        ZipClose(handle);
}

ZipEntryInfo CArchive::Entry(int32_t index, ZipResult* result)
{
    ZipEntryInfo info = {};
    ZipResult got = ZipGetEntry(handle, index, &info);
    if (result)
        *result = got;
    return info;
}

int32_t CArchive::Find(const std::string& name)
{
    // Entry -1 carries the entry count in its index field, which bounds the search.
    ZipEntryInfo count = Entry(-1);
    for (int32_t i = 0; i < count.index; ++i) {
        if (Entry(i).name == name)
            return i;
    }
    return -1;
}

/*
 * Gives each test a fresh folder in the temp directory, makes it current, and on destruction
 * restores the previous folder and deletes the test folder with its contents. The free helpers
 * check whether a path exists, map a Unix path to a Windows one under Wine, produce repeatable
 * pseudo-random bytes, and build a path beside the test program.
 */
#include "support/test_folder.h"

#include <cstdio>
#include <windows.h>
#include <shellapi.h>

CTestFolder::CTestFolder()
{
    char buffer[MAX_PATH];
    GetCurrentDirectoryA(sizeof buffer, buffer);
    previous = buffer;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // Wine hands out the same process ids run after run; a folder left by an
    // earlier run is passed over rather than shared.
    static unsigned counter = 0;
    char name[MAX_PATH];
    do {
        // The name joins the process id with a counter. The loop retries only while the folder
        // already exists, so any other failure ends it with that name.
        std::snprintf(name, sizeof name, "%stavrin-test-%lu-%u", temp, GetCurrentProcessId(), ++counter);
    } while (!CreateDirectoryA(name, nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
    path = name;
    SetCurrentDirectoryA(path.c_str());
}

CTestFolder::~CTestFolder()
{
    SetCurrentDirectoryA(previous.c_str());
    // SHFileOperationA takes a list of names that ends with an extra NUL, which is appended here.
    std::string from = path + std::string(1, '\0');  // double-terminated list
    SHFILEOPSTRUCTA operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&operation);
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string WindowsPathOf(const char* unixPath)
{
    // The lookup succeeds only under Wine; elsewhere the result is an empty string.
    typedef WCHAR*(CDECL * ToDosName)(const char*);
    auto toDosName = reinterpret_cast<ToDosName>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name"));
    if (!toDosName)
        return "";
    WCHAR* wide = toDosName(unixPath);
    if (!wide)
        return "";
    char narrow[MAX_PATH] = "";
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
    // The wide string came from the Wine call and is freed from the process heap once it has been
    // converted.
    HeapFree(GetProcessHeap(), 0, wide);
    return narrow;
}

std::string SomeBytes(size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        // The sequence depends only on the seed, so the same count and seed always give the same
        // bytes.
        seed = seed * 1103515245 + 12345;
        byte = static_cast<char>(seed >> 16);
    }
    return bytes;
}

std::string BesideThisProgram(const std::string& name)
{
    char module[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, module, sizeof module);
    std::string path = module;
    // The program's own file name is dropped. If the path has no separator, find_last_of gives
    // npos, npos plus one is 0, and the result is just `name`.
    return path.substr(0, path.find_last_of("\\/") + 1) + name;
}

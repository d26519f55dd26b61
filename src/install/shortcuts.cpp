/*
 * Creates desktop shortcuts to four programs below the installation folder, each described by one
 * ShortcutRow. RunShortcutCommand logs the row's heading, checks that the target exists, and calls
 * CreateShortcut. CreateShortcut reads the desktop folder from the user's Shell Folders registry
 * key, makes a shell link through COM and saves it there. Each failure is logged or returned as
 * false, and one shortcut's failure does not stop the next.
 */
#include "install/shortcuts.h"

#include <windows.h>
#include <shlobj.h>

#include "core/com_initialization.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/scoped_win.h"
#include "core/text.h"

namespace {

// Every path begins with a backslash because it is appended straight to the installation folder,
// and linkName straight to the desktop folder.
struct ShortcutRow {
    const char* target;  // below the installation folder
    const char* icon;    // below the installation folder; null: the target's own
    const char* linkName;
    const char* firstLine;
    const char* missingLine;
};

const ShortcutRow kCpma = {"\\_Cpma.bat", "\\quake3.exe", "\\Quake III Arena.lnk",
                           "Creating shortcut to Cpma", "_Cpma.bat file not found."};
const ShortcutRow kDefrag = {"\\_Defrag.bat", "\\defrag\\defrag.ico", "\\_Defrag.lnk",
                             "Creating shortcut to Defrag", "_Defrag.bat file not found."};
const ShortcutRow kSuperHud = {"\\superhudeditor-0.3.0\\superhudeditor.exe", nullptr,
                               "\\SuperHUD Editor.lnk", "Creating shortcut to SHE",
                               "superhudeditor.exe file not found."};
const ShortcutRow kGameScanner = {"\\Game Scanner\\GameScanner.exe", nullptr, "\\_GameSanner.lnk",
                                  "Creating shortcut to GS", "GameSanner.exe file not found."};

void RunShortcutCommand(const ShortcutRow& row, const std::string& folder)
{
    std::string target = folder + row.target;
    // With no icon of its own, the link takes the target's, so the target's path becomes the icon
    // location.
    std::string icon = row.icon ? folder + row.icon : target;
    theLog.WriteBlankLines(2);
    theLog.WriteLine(row.firstLine);
    // A missing target is only logged, and no shortcut is made.
    if (GetFileAttributesA(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
        theLog.WriteLine(row.missingLine);
        return;
    }
    if (!CreateShortcut(target, row.linkName, icon))
        theLog.WriteLine("CreateShortcut(...) returns false.");
}

bool ReadDesktopFolder(std::string& desktop)
{
    HKEY opened;
    if (RegOpenKeyExA(HKEY_CURRENT_USER,
                      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\", 0,
                      KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS) {
        theLog.WriteLine("RegOpenKeyEx failed.");
        return false;
    }
    CRegKey key(opened);
    // One byte more than the query is told of: a stored value need not end
    // in a terminator.
    char path[MAX_PATH + 1] = "";
    // The query is told of MAX_PATH bytes. On success, size holds the bytes stored, so path[size]
    // lands at most on the spare byte: a stored 7-character path with its terminator gives size 8.
    DWORD size = MAX_PATH;
    LONG error = RegQueryValueExA(key.get(), "Desktop", nullptr, nullptr, reinterpret_cast<BYTE*>(path),
                                  &size);
    if (error != ERROR_SUCCESS) {
        theLog.WriteFormatted("RegQueryValueEx failed (%i)", static_cast<int>(error));
        // Any error returns false; two of them get an extra line saying why.
        if (error == ERROR_MORE_DATA)
            theLog.WriteLine("Buffer is to small");
        else if (error == ERROR_FILE_NOT_FOUND)
            theLog.WriteLine("Registry value does not exists");
        return false;
    }
    path[size] = '\0';
    desktop = path;
    return true;
}

}  // namespace

void CreateCpmaShortcut(const std::string& folder)
{
    RunShortcutCommand(kCpma, folder);
}

void CreateDefragShortcut(const std::string& folder)
{
    RunShortcutCommand(kDefrag, folder);
}

void CreateSuperHudShortcut(const std::string& folder)
{
    RunShortcutCommand(kSuperHud, folder);
}

void CreateGameScannerShortcut(const std::string& folder)
{
    RunShortcutCommand(kGameScanner, folder);
}

void CreateAllShortcuts(const std::string& folder)
{
    // All four rows run in a fixed order, each on its own.
    for (const ShortcutRow* row : {&kCpma, &kDefrag, &kSuperHud, &kGameScanner})
        RunShortcutCommand(*row, folder);
}

bool CreateShortcut(const std::string& target, const std::string& linkName, const std::string& icon)
{
    std::string desktop;
    if (!ReadDesktopFolder(desktop))
        return false;
    std::string linkPath = desktop + linkName;

    InitializeComOnThisThread();
    CComPtr<IShellLinkA> link = CreateComObject<IShellLinkA>(CLSID_ShellLink);
    if (!link)
        return false;
    link->SetPath(target.c_str());
    link->SetWorkingDirectory(FolderOf(target).c_str());
    link->SetDescription("");
    link->SetIconLocation(icon.c_str(), 0);

    CComPtr<IPersistFile> file = QueryComInterface<IPersistFile>(link.get());
    if (!file)
        return false;
    // IPersistFile::Save takes a wide path, and TRUE makes the saved file the link's current file.
    return SUCCEEDED(file->Save(Wide(linkPath).c_str(), TRUE));
}

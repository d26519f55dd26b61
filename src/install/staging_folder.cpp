#include "install/staging_folder.h"

#include <windows.h>

namespace {

constexpr char kStagingName[] = "~tavrin-ahead";
// Held, with no sharing, by the instance whose folder it is; Windows lets go
// of it, and removes it, when that instance ends however it ends.
constexpr char kHeldName[] = "\\held";

std::string Below(const std::string& installPath, const std::string& name)
{
    return installPath.empty() ? name : installPath + "\\" + name;
}

// The files of a folder, then the folder; a file someone holds stays, and
// with it the folder.
void RemoveWithFiles(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((folder + "\\" + found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

void RemoveDeadStagingFolders(const std::string& installPath)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(Below(installPath, std::string(kStagingName) + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        std::string folder = Below(installPath, found.cFileName);
        // A live instance holds its mark: neither it nor its folder goes.
        std::string held = folder + kHeldName;
        if (!DeleteFileA(held.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
            continue;
        RemoveWithFiles(folder);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

CStagingFolder::CStagingFolder(const std::string& installPath)
{
    RemoveDeadStagingFolders(installPath);
    std::string folder = Below(installPath, std::string(kStagingName) + "-" + std::to_string(GetCurrentProcessId()));
    // Another instance clearing dead folders may take this one away between
    // its making and its mark: it is made again.
    for (int attempt = 0; attempt < 3 && !held; ++attempt) {
        CreateDirectoryA(folder.c_str(), nullptr);
        SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_HIDDEN);
        held = OwnHandle(CreateFileA((folder + kHeldName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    }
    path = folder;
}

CStagingFolder::~CStagingFolder()
{
    held.reset();
    RemoveWithFiles(path);
}

std::string CStagingFolder::FileFor(size_t index) const
{
    return path + "\\" + std::to_string(index);
}

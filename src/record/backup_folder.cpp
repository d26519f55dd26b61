#include "record/backup_folder.h"

#include <windows.h>

#include "core/file_system.h"
#include "record/install_record.h"

namespace {

constexpr char kBackupName[] = "~tavrin-backup";
// Backups of one path beyond this many are refused rather than searched for.
constexpr int kMaxBackups = 100;

// The n-th backup of a path: the first under its own name, the later ones
// beside it as "name.2", "name.3"...
std::string BackupName(const std::string& first, int number)
{
    return number == 1 ? first : first + "." + std::to_string(number);
}

bool IsThere(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The number of the newest backup kept at `first`; 0 when none is.
int NewestBackup(const std::string& first)
{
    int newest = 0;
    while (newest < kMaxBackups && IsThere(BackupName(first, newest + 1)))
        ++newest;
    return newest;
}

}  // namespace

bool BackUpFile(const std::string& installPath, const std::string& relativePath)
{
    const std::string source = PathBelow(installPath, relativePath);
    const std::string root = PathBelow(installPath, kBackupName);
    if (!IsThere(source) || !MakeFolder(root))
        return false;
    DWORD attributes = GetFileAttributesA(root.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_HIDDEN))
        SetFileAttributesA(root.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
    const std::string first = root + "\\" + RecordedPath(relativePath);
    if (!MakeFolderWithParents(FolderOf(first)))
        return false;
    int number = NewestBackup(first) + 1;
    if (number > kMaxBackups)
        return false;
    return MoveFileExA(source.c_str(), BackupName(first, number).c_str(), 0) != 0;
}

bool RestoreBackup(const std::string& installPath, const std::string& relativePath)
{
    const std::string root = PathBelow(installPath, kBackupName);
    const std::string recorded = RecordedPath(relativePath);
    const std::string first = root + "\\" + recorded;
    // The newest one: the backup of the install that came last.
    int number = NewestBackup(first);
    const std::string target = PathBelow(installPath, recorded);
    if (number == 0 || IsThere(target))
        return false;
    size_t nameStart = NameStart(target);
    if (nameStart > 0 && !MakeFolderWithParents(target.substr(0, nameStart - 1)))
        return false;
    if (!MoveFileExA(BackupName(first, number).c_str(), target.c_str(), 0))
        return false;
    // The folders the backup no longer needs go, up to its root; one that
    // still holds something stays.
    std::string folder = FolderOf(first);
    while (folder.size() >= root.size() && RemoveDirectoryA(folder.c_str()))
        folder = FolderOf(folder);
    return true;
}

#include "install/remove_item.h"

#include <algorithm>
#include <set>
#include <windows.h>

#include "core/log.h"
#include "core/progress_sink.h"
#include "record/backup_folder.h"
#include "record/folder_listing.h"
#include "record/install_record.h"

namespace {

// Deletes the file at `path`, a read-only one too; it keeps its attributes
// when it could not be deleted.
bool DeleteTheFile(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    if (readOnly)
        SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (DeleteFileA(path.c_str()))
        return true;
    if (readOnly)
        SetFileAttributesA(path.c_str(), attributes);
    return false;
}

// Folders the item's install made, the deepest first, each once.
std::vector<std::string> MadeFoldersOf(const CInstallRecord& record, const std::string& item)
{
    std::vector<std::string> folders;
    std::set<std::string> seen;
    for (const RecordedFile& file : record.files) {
        if (file.item != item)
            continue;
        for (const std::string& folder : file.madeFolders) {
            if (seen.insert(PathKey(folder)).second)
                folders.push_back(RecordedPath(folder));
        }
    }
    auto depth = [](const std::string& folder) { return std::count(folder.begin(), folder.end(), '\\'); };
    std::stable_sort(folders.begin(), folders.end(),
                     [&depth](const std::string& a, const std::string& b) { return depth(a) > depth(b); });
    return folders;
}

}  // namespace

size_t FilesToRemove(const CInstallRecord& record, const std::string& item)
{
    std::set<std::string> paths;
    for (const RecordedFile& file : record.files) {
        if (file.item != item)
            continue;
        for (const WrittenFile& written : file.written) {
            if (!record.Wrote(written.path, item))
                paths.insert(PathKey(written.path));
        }
    }
    return paths.size();
}

RemoveReport RemoveItem(const std::string& installPath, const std::string& item, IProgressSink& window,
                        const StopRequest& stop)
{
    RemoveReport report;
    theLog.WriteLine("-= Remove =-");
    theLog.WriteFormatted("Item name: %s", item.c_str());
    window.SetStatus("Removing " + item);

    std::string problem;
    CInstallRecord record = ReadInstallRecord(installPath, &problem);
    if (!problem.empty()) {
        // Without a record to trust, any file could be the player's.
        theLog.WriteFormatted("The install record is %s: nothing removed", problem.c_str());
        window.SetStatus("Nothing removed: the install record is " + problem);
        report.problem = problem;
        return report;
    }

    CFolderListing listing(installPath);
    std::set<std::string> handled;
    for (size_t index = 0; index < record.files.size() && !report.stopped; ++index) {
        if (record.files[index].item != item)
            continue;
        size_t at = 0;
        while (at < record.files[index].written.size()) {
            if (stop) {
                report.stopped = true;
                break;
            }
            const WrittenFile written = record.files[index].written[at];
            const std::string& path = written.path;
            // A path met again in this item was dealt with the first time.
            bool again = !handled.insert(PathKey(path)).second;
            if (!again && record.Wrote(path, item)) {
                theLog.WriteFormatted("Kept (also installed by another item): %s", path.c_str());
                ++report.kept;
                ++at;
                continue;
            }
            FileChange change = again ? FileChange::missing : ChangeOf(listing, written);
            if (change == FileChange::changed) {
                theLog.WriteFormatted("Kept changed file: %s", path.c_str());
                ++report.kept;
                ++at;
                continue;
            }
            if (change == FileChange::asWritten) {
                if (!DeleteTheFile(PathBelow(installPath, path))) {
                    theLog.WriteFormatted("Could not remove: %s", path.c_str());
                    ++report.kept;
                    ++at;
                    continue;
                }
                theLog.WriteFormatted("Removed: %s", path.c_str());
                ++report.removed;
            }
            // The record loses the file before the backup takes its place,
            // so a kill in between never leaves the player's file named as
            // Tavrin's.
            RecordedFile& file = record.files[index];
            file.written.erase(file.written.begin() + static_cast<std::ptrdiff_t>(at));
            file.whole = false;
            bool recorded = WriteInstallRecord(record, installPath);
            if (!recorded)
                theLog.WriteLine("Could not write the install record");
            // Where the record still names the path, the backup waits.
            if (recorded && !again && RestoreBackup(installPath, path))
                theLog.WriteFormatted("Restored from backup: %s", path.c_str());
        }
    }
    if (report.stopped)
        return report;

    for (const std::string& folder : MadeFoldersOf(record, item)) {
        if (RemoveDirectoryA(PathBelow(installPath, folder).c_str()))
            theLog.WriteFormatted("Removed folder: %s", folder.c_str());
    }
    record.DropItem(item);
    if (!WriteInstallRecord(record, installPath))
        theLog.WriteLine("Could not write the install record");
    window.SetStatus("Removed " + item);
    return report;
}

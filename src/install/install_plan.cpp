/*
 * Turns the chosen catalogue items into one flat list of planned files, each item holding the
 * start and length of its slice of that list. For every file record it takes the file name from
 * the first URL, works out the target below the installation folder through RecordFilePath, and
 * attaches a refusal reason when the path is rejected or a required hash is missing. A refused
 * file has its target cleared. IsProgramFolder decides once per plan whether the installation
 * folder is the program's own, by disk identity when both folders open, else by a case-insensitive
 * compare of full paths.
 */
#include "install/install_plan.h"

#include <optional>
#include <windows.h>

#include "catalogue/catalogue.h"
#include "catalogue/record_lines.h"
#include "core/file_system.h"
#include "record/install_record.h"

namespace {

// The same folder on the disk (through a link, a short name...), when both are there.
std::optional<bool> SameFolderOnDisk(const std::string& first, const std::string& second)
{
    BY_HANDLE_FILE_INFORMATION info[2];
    const std::string* paths[] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        // Access 0 only queries attributes, and FILE_FLAG_BACKUP_SEMANTICS is what lets
        // CreateFileA open a folder rather than a file.
        CFileHandle folder = OwnHandle(CreateFileA(paths[i]->c_str(), 0,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        // Any folder that cannot be opened or queried gives no answer, so the caller falls back to
        // comparing the spelling.
        if (!folder || !GetFileInformationByHandle(folder.get(), &info[i]))
            return std::nullopt;
    }
    // Volume serial plus the 64-bit file index identify one object, so a link or a short name
    // compares equal to its long form.
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

}  // namespace

bool IsProgramFolder(const std::string& installPath, const std::string& programFolder)
{
    // An empty path means the program folder itself.
    if (installPath.empty())
        return true;
    // A drive letter ("C:...") or a leading separator counts as full; otherwise "games\q3" becomes
    // programFolder + "\games\q3".
    bool full = (installPath.size() >= 2 && installPath[1] == ':') || IsPathSeparator(installPath[0]);
    std::string install = FullFolderPath(full ? installPath : programFolder + "\\" + installPath);
    std::string program = FullFolderPath(programFolder);
    if (std::optional<bool> same = SameFolderOnDisk(install, program))
        return *same;
    // Reached only when a folder is missing, so the full path strings decide, ignoring case.
    return lstrcmpiA(install.c_str(), program.c_str()) == 0;
}

InstallPlan PlanInstall(const CCatalogue& catalogue, const std::vector<std::string>& items,
                        const std::string& installPath, const std::string& programFolder, bool hashesRequired)
{
    // Worked out once and copied into every planned file.
    bool inProgramFolder = IsProgramFolder(installPath, programFolder);
    InstallPlan plan;
    for (const std::string& name : items) {
        PlannedItem item;
        item.name = name;
        item.description = catalogue.ItemDescription(name);
        // An item whose records follow five earlier files gets firstFile 5; with three records its
        // fileCount becomes 8 - 5 = 3.
        item.firstFile = plan.files.size();
        for (const FileRecord& record : catalogue.ItemFiles(name)) {
            PlannedFile file;
            file.urlLine = record.urlLine;
            file.recordFolder = record.folder;
            file.declaredSize = record.size;
            file.sha256 = record.sha256;
            // The catalogue names both; neither may lead out of the installation folder.
            file.fileName = FileNameOf(SplitUrls(record.urlLine).front());
            file.inProgramFolder = inProgramFolder;
            file.refusal = RecordFilePath(installPath, record.folder, file.fileName, inProgramFolder, file.target);
            // Only bytes the signed catalogue vouches for may land.
            if (!file.refusal && hashesRequired && file.sha256.empty())
                file.refusal = "no hash";
            // An empty target is what the look-ahead skips on, so every refused file fetches
            // nothing ahead.
            if (file.refusal)
                file.target.clear();
            // Decided from the name alone.
            file.archive = IsArchiveName(file.fileName);
            plan.files.push_back(file);
        }
        item.fileCount = plan.files.size() - item.firstFile;
        plan.items.push_back(item);
    }
    return plan;
}

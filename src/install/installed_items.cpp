#include "install/installed_items.h"

#include "catalogue/catalogue.h"
#include "catalogue/record_lines.h"
#include "core/file_system.h"
#include "record/folder_listing.h"
#include "record/install_record.h"

namespace {

bool IsItemInstalled(const CCatalogue& catalogue, const std::string& name, const CInstallRecord& record,
                     CFolderListing& listing)
{
    std::vector<FileRecord> files = catalogue.ItemFiles(name);
    if (files.empty())
        return false;
    for (const FileRecord& file : files) {
        const RecordedFile* found = record.Find(name, file.folder, FileNameOf(SplitUrls(file.urlLine).front()));
        if (!found || !IsInstalled(listing, *found, file.size))
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> InstalledItems(const CCatalogue& catalogue, const std::vector<std::string>& names,
                                        const CInstallRecord& record, CFolderListing& listing)
{
    std::vector<std::string> installed;
    // Without a record nothing is installed: no lookup for the whole tree.
    if (record.files.empty())
        return installed;
    for (const std::string& name : names) {
        if (IsItemInstalled(catalogue, name, record, listing))
            installed.push_back(name);
    }
    return installed;
}

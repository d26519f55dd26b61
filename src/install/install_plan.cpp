#include "install/install_plan.h"

#include "catalogue/catalogue.h"
#include "catalogue/record_lines.h"
#include "core/file_system.h"

InstallPlan PlanInstall(const CCatalogue& catalogue, const std::vector<std::string>& items,
                        const std::string& installPath, bool hashesRequired)
{
    InstallPlan plan;
    for (const std::string& name : items) {
        PlannedItem item;
        item.name = name;
        item.description = catalogue.ItemDescription(name);
        item.firstFile = plan.files.size();
        for (const FileRecord& record : catalogue.ItemFiles(name)) {
            PlannedFile file;
            file.urlLine = record.urlLine;
            file.recordFolder = record.folder;
            file.declaredSize = record.size;
            file.sha256 = record.sha256;
            // The catalogue names both; neither may lead out of the installation folder.
            file.fileName = FileNameOf(SplitUrls(record.urlLine).front());
            file.refusal = RecordFilePath(installPath, record.folder, file.fileName, file.target);
            // Only bytes the signed catalogue vouches for may land.
            if (!file.refusal && hashesRequired && file.sha256.empty())
                file.refusal = "no hash";
            if (file.refusal)
                file.target.clear();
            file.archive = IsArchiveName(file.fileName);
            plan.files.push_back(file);
        }
        item.fileCount = plan.files.size() - item.firstFile;
        plan.items.push_back(item);
    }
    return plan;
}

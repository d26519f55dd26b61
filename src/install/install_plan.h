#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CCatalogue;

// A file of the run, with all that its turn needs, worked out once when the
// run is planned.
struct PlannedFile {
    std::string urlLine;     // its URLs, separated by spaces
    std::string fileName;    // after the first URL's last "/": the name the status line and the log give
    std::string recordFolder;
    std::string target;      // where it goes below the installation folder; empty when refused
    const char* refusal = nullptr;  // why the record's path is refused, or null
    bool inProgramFolder = false;   // the installation folder is the program's own
    int32_t declaredSize = 0;
    std::string sha256;      // what its bytes must hash to, lower-case hex; empty: anything
    bool archive = false;    // unpacked once it has come
};

// A chosen item and where its files are in the plan's list.
struct PlannedItem {
    std::string name;
    std::string description;
    size_t firstFile = 0;
    size_t fileCount = 0;
};

// What a run installs, in its order.
struct InstallPlan {
    std::vector<PlannedItem> items;
    std::vector<PlannedFile> files;
};

// The plan for the chosen items (in the order given) below `installPath`
// (relative to `programFolder`, the folder of the program's own file).
// With `hashesRequired` (a keyed build), a record without a SHA-256 is
// refused like a path that leads out.
InstallPlan PlanInstall(const CCatalogue& catalogue, const std::vector<std::string>& items,
                        const std::string& installPath, const std::string& programFolder, bool hashesRequired);
// True when `installPath` (empty, relative to `programFolder`, or full)
// names `programFolder`, however it is spelt.
bool IsProgramFolder(const std::string& installPath, const std::string& programFolder);

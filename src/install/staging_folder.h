#pragma once
#include <string>

#include "core/file_system.h"

// Where a run stages the files it fetches before their turn comes: a hidden
// folder of this instance's own inside the installation folder (the same
// disk, so a file reaches its place by one rename), marked as held while
// the run lasts. Making it first removes what runs that died left in
// theirs; a live instance's folder is left alone.
class CStagingFolder {
public:
    explicit CStagingFolder(const std::string& installPath);
    ~CStagingFolder();  // removes the folder and whatever is still in it
    CStagingFolder(const CStagingFolder&) = delete;
    CStagingFolder& operator=(const CStagingFolder&) = delete;

    // Where file `index` of the run is staged. When the folder could not be
    // made, a fetch fails on its first block, as it would in a folder that
    // cannot be written.
    std::string FileFor(size_t index) const;

private:
    std::string path;
    CFileHandle held;
};

// Removes the staging folders below `installPath` that no live instance
// holds, with what they hold.
void RemoveDeadStagingFolders(const std::string& installPath);

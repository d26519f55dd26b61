#pragma once
#include <string>
#include <vector>

class CCatalogue;
class CInstallRecord;
class CFolderListing;

// Of `names` (the tree's nodes), the items whose every file record the
// record of the installation folder says was installed with its declared
// size, every file of it there as written.
std::vector<std::string> InstalledItems(const CCatalogue& catalogue, const std::vector<std::string>& names,
                                        const CInstallRecord& record, CFolderListing& listing);

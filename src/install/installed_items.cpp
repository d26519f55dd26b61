/*
 * Always returns an empty list, so no item is reported installed.
 */
#include "install/installed_items.h"

std::vector<std::string> InstalledItems(const CCatalogue&, const std::vector<std::string>&, const CInstallRecord&,
                                        CFolderListing&)
{
    return {};
}
